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

} // namespace

StartOptions readCommandLine(const QCoreApplication& app)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("相似と比: a classroom lesson on parallel lines and ratios in a triangle."));
    const QCommandLineOption help = parser.addHelpOption();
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

    if (!parser.parse(app.arguments()))
        usageError(parser.errorText() + QStringLiteral(" (see --help)"));
    if (parser.isSet(help))
        parser.showHelp(0);
    if (parser.isSet(version))
        parser.showVersion();
    if (!parser.positionalArguments().isEmpty())
        usageError(QStringLiteral("unexpected argument '%1' (see --help)").arg(parser.positionalArguments().constFirst()));

    StartOptions options;
    options.fullScreen = parser.isSet(fullScreen);
    if (parser.isSet(scale)) {
        const QString text = parser.value(scale);
        options.scale = parseScale(text);
        if (!options.scale)
            usageError(QStringLiteral("--scale wants a number above 0 and at most %1, not '%2'").arg(kMaxScale).arg(text));
    }
    return options;
}

} // namespace window
