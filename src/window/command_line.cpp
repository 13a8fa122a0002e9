#include "command_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QGuiApplication>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#ifndef LESSON_VERSION
#error "LESSON_VERSION must come from the build"
#endif

namespace window {

std::optional<double> parseScale(const QString& text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value) || value <= 0 || value > kMaxScale)
        return std::nullopt;
    return value;
}

QString echoed(const QString& text)
{
    constexpr qsizetype most = 40;
    if (text.size() <= most)
        return text;
    qsizetype kept = most - 1;
    if (text.at(kept - 1).isHighSurrogate()) // not half a character
        --kept;
    return text.left(kept) + QChar(0x2026);
}

void dropUnusableScaleFactor()
{
    constexpr const char* name = "QT_SCALE_FACTOR";
    if (!qEnvironmentVariableIsSet(name))
        return;
    const QString value = qEnvironmentVariable(name);
    if (parseScale(value))
        return;
    if (!value.trimmed().isEmpty()) // Qt itself ignores an empty one
        std::fprintf(stderr, "similarity-lesson: ignoring QT_SCALE_FACTOR=%s: it must be a number above 0 and at most %g\n",
                     qPrintable(value), kMaxScale);
    qunsetenv(name);
}

void describeApplication()
{
    QCoreApplication::setApplicationName(QStringLiteral("similarity-lesson"));
    QCoreApplication::setApplicationVersion(QStringLiteral(LESSON_VERSION));
}

void nameApplicationForDisplay()
{
    QGuiApplication::setApplicationDisplayName(QStringLiteral("相似と比"));
}

namespace {

[[noreturn]] void usageError(const QString& message)
{
    std::fprintf(stderr, "%s: %s\n", qPrintable(QCoreApplication::applicationName()), qPrintable(message));
    std::exit(2);
}

// The options QGuiApplication, QApplication and the X11 platform take out of the arguments,
// listed so that they pass here untouched; whether each takes a value.
struct QtOption {
    const char* name;
    bool takesValue;
};
constexpr QtOption kQtOptions[] = {
    {"platform", true}, {"platformpluginpath", true}, {"platformtheme", true}, {"plugin", true},
    {"qwindowgeometry", true}, {"geometry", true}, {"qwindowtitle", true}, {"title", true},
    {"qwindowicon", true}, {"icon", true}, {"session", true}, {"display", true}, {"name", true},
    {"visual", true}, {"style", true}, {"stylesheet", true}, {"qmljsdebugger", true},
    {"reverse", false}, {"testability", false}, {"widgetcount", false}, {"nograb", false}, {"dograb", false},
};

} // namespace

StartOptions readCommandLine(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);

    QCommandLineParser parser;
    // Qt's options are single-dash words: -platform is one option, not -p -l -a ...
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(QStringLiteral("相似と比: a classroom lesson on parallel lines and ratios in a triangle."));
    // Not addHelpOption(): its --help-all lists Qt's options, which only an application with a
    // display knows.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help"), QStringLiteral("?")},
                                  QStringLiteral("Displays help on commandline options."));
    parser.addOption(help);
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption fullScreen(QStringLiteral("fullscreen"),
                                        QStringLiteral("Start in full screen (F11 toggles it, Esc leaves it)."));
    const QCommandLineOption scale(QStringLiteral("scale"),
                                   QStringLiteral("Open the window at <factor> × its designed size of 1036 × 700 "
                                                  "(above 0, at most %1), or the largest that fits the screen.")
                                       .arg(kMaxScale),
                                   QStringLiteral("factor"));
    parser.addOption(fullScreen);
    parser.addOption(scale);
    for (const auto& [name, takesValue] : kQtOptions) {
        QCommandLineOption option(QString::fromLatin1(name), QString(),
                                  takesValue ? QStringLiteral("value") : QString());
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }

    if (!parser.parse(arguments))
        usageError(parser.errorText() + QStringLiteral(" (see --help)"));
    if (parser.isSet(help)) {
        QCoreApplication named(argc, argv); // the usage line names the program as it was started
        parser.showHelp(0);
    }
    if (parser.isSet(version))
        parser.showVersion();
    if (!parser.positionalArguments().isEmpty())
        usageError(QStringLiteral("unexpected argument '%1' (see --help)").arg(echoed(parser.positionalArguments().constFirst())));

    StartOptions options;
    options.fullScreen = parser.isSet(fullScreen);
    if (parser.isSet(scale)) {
        const QString text = parser.value(scale);
        options.scale = parseScale(text);
        if (!options.scale)
            usageError(QStringLiteral("--scale wants a number above 0 and at most %1, not '%2'").arg(kMaxScale).arg(echoed(text)));
    }
    return options;
}

} // namespace window
