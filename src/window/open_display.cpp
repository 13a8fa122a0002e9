#include "open_display.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace window {

namespace {

struct HeldMessage {
    QtMsgType type;
    QByteArray file, function, category;
    int line;
    QString text;
};

std::vector<HeldMessage>* held = nullptr;

// Qt tells a missing name from an empty one: no category is the default one.
const char* orNull(const QByteArray& text)
{
    return text.isNull() ? nullptr : text.constData();
}

[[noreturn]] void cannotOpen(const QString& fallback)
{
    // The platform plugin says why before it gives up; the fatal message only says that it failed.
    QString why = fallback.section(QLatin1Char('\n'), 0, 0);
    for (const HeldMessage& m : *held)
        if (!m.text.startsWith(QLatin1String("QStandardPaths:"))) { // Qt's note on XDG_RUNTIME_DIR, not the cause
            why = m.text;
            break;
        }
    why = why.trimmed();
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        why += QStringLiteral(", and DISPLAY is not set");
    std::fprintf(stderr, "similarity-lesson: cannot open the display: %s; start the lesson from a desktop session\n",
                 qPrintable(why));
    std::_Exit(1); // Qt would abort once this returns
}

void holdUnlessFatal(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type != QtFatalMsg) {
        held->push_back({type, context.file, context.function, context.category, context.line, text});
        return;
    }
    cannotOpen(text);
}

} // namespace

std::unique_ptr<QApplication> openDisplay(int& argc, char* argv[])
{
    std::vector<HeldMessage> messages;
    held = &messages;
    const QtMessageHandler previous = qInstallMessageHandler(holdUnlessFatal);
    auto app = std::make_unique<QApplication>(argc, argv);
    // A plugin that found no screen (linuxfb with no framebuffer) still starts.
    if (QGuiApplication::screens().isEmpty())
        cannotOpen(QStringLiteral("no screen"));
    qInstallMessageHandler(previous);
    held = nullptr;
    for (const HeldMessage& m : messages) {
        const QMessageLogContext context(orNull(m.file), m.line, orNull(m.function), orNull(m.category));
        qt_message_output(m.type, context, m.text);
    }
    return app;
}

} // namespace window
