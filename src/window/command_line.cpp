/*
 * Reads how the program is started: the command line into StartOptions, and Qt's two scaling
 * variables, which are removed from the environment when their factors are out of range. The
 * variables only help if checked before the QGuiApplication is built, as Qt reads them while it
 * starts. readCommandLine also works without an application object, but its errors and the version
 * text use the name and version that describeApplication sets, so that comes first. A bad variable
 * costs a warning and the program goes on; a bad argument ends it.
 */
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
    // Stays false for empty text or trailing letters, so "1.5x" is refused while " 1.5 " gives
    // 1.5.
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    // NaN would pass both comparisons, as each is false for it; isfinite turns it away.
    if (!ok || !std::isfinite(value) || value <= 0 || value > kMaxScale)
        return std::nullopt;
    return value;
}

QString echoed(const QString& text)
{
    // Counted in UTF-16 units with the ellipsis: 41 units come back as 39 and the ellipsis, or as
    // 38 and the ellipsis where the cut would split a surrogate pair.
    constexpr qsizetype most = 40;
    if (text.size() <= most)
        return text;
    qsizetype kept = most - 1;
    if (text.at(kept - 1).isHighSurrogate()) // not half a character
        --kept;
    return text.left(kept) + QChar(0x2026);
}

namespace {

void warnIgnoring(const char* name, const QString& value, const QString& rule)
{
    std::fprintf(stderr, "similarity-lesson: ignoring %s=%s: %s\n", name, qPrintable(echoed(value)), qPrintable(rule));
}

// Whether a factor keeps the window from kMinQtScale to kMaxScale × its designed size.
bool usable(double factor)
{
    return std::isfinite(factor) && factor >= kMinQtScale && factor <= kMaxScale;
}

} // namespace

void dropUnusableScaleFactors()
{
    const QString range = QStringLiteral("from %1 to %2").arg(kMinQtScale).arg(kMaxScale);
    // Stays 1 when the variable is unset, blank or dropped, so the products below are then the
    // screens' own factors.
    double global = 1;
    constexpr const char* globalName = "QT_SCALE_FACTOR";
    // Qt ignores an empty variable, and so does this.
    if (const QString value = qEnvironmentVariable(globalName); !value.trimmed().isEmpty()) {
        bool ok = false;
        const double factor = value.toDouble(&ok);
        if (ok && usable(factor)) {
            global = factor;
        } else {
            warnIgnoring(globalName, value, QStringLiteral("it must be a number %1").arg(range));
            qunsetenv(globalName);
        }
    }
    // A factor a screen, in screen order or as name=factor, separated by ';'; Qt skips empty ones.
    constexpr const char* screensName = "QT_SCREEN_SCALE_FACTORS";
    const QString screens = qEnvironmentVariable(screensName);
    for (const QString& entry : screens.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        bool ok = false;
        // The last field is the factor with or without a name: "DP-1=1.5" and "1.5" both give 1.5.
        const double factor = entry.section(QLatin1Char('='), -1).toDouble(&ok);
        // Qt multiplies the two factors, so the product is what must fit: 2 overall and 1.5 for a
        // screen are checked as 3.
        if (!ok || !usable(global * factor)) {
            warnIgnoring(screensName, screens,
                         global == 1 ? QStringLiteral("each factor must be a number %1").arg(range)
                                     : QStringLiteral("each factor times QT_SCALE_FACTOR=%1 must be %2").arg(global).arg(range));
            // One bad entry drops the whole list: entries without a name go by position, and
            // taking one out would shift the rest to other screens.
            qunsetenv(screensName);
            return;
        }
    }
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
    // Status 2 sets a usage error apart from help and version, which exit with 0.
    std::exit(2);
}

// The options QGuiApplication, QApplication and the X11 platform take out of the arguments,
// listed so that they pass here untouched; whether each takes a value.
struct QtOption {
    const char* name;
    // This has to match Qt: with false for platform, the "offscreen" of "-platform offscreen"
    // would be refused as a positional argument; with true for a plain flag, the next argument
    // would be swallowed.
    bool takesValue;
};
// The parser fails on any option it doesn't know, so one missing here can't be passed to Qt.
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
                                                  "(above 0, at most %1; not below half of it), or the largest that fits the screen.")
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

    // parse() reports failure instead of exiting as process() does, which leaves the message and
    // the status to usageError.
    if (!parser.parse(arguments))
        usageError(parser.errorText() + QStringLiteral(" (see --help)"));
    // Neither showHelp nor showVersion returns, so help wins over version, and both over a stray
    // argument or a bad scale.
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
        // If the option is repeated, value() gives the last one.
        const QString text = parser.value(scale);
        options.scale = parseScale(text);
        if (!options.scale)
            usageError(QStringLiteral("--scale wants a number above 0 and at most %1, not '%2'").arg(kMaxScale).arg(echoed(text)));
    }
    return options;
}

} // namespace window
