/*
 * Numbers the page's event handlers by their place in one vector shared through
 * Events::instance(), so that JavaScript needs to hold only an int to call back into C++.
 */
#include "dom.h"

#include "canvas_2d.h"

#include <emscripten/emscripten.h>

// A browser older than ResizeObserver tells no change; the lesson still starts.
EM_JS(void, web_observe_size, (emscripten::EM_VAL target, int id), {
    if (typeof ResizeObserver === 'function')
        new ResizeObserver((entries) => Module.dispatch(id, entries)).observe(Emval.toValue(target));
});

namespace web {

Events& Events::instance()
{
    static Events events;
    return events;
}

void Events::listen(val target, const char* type, Handler handler, bool passive, bool capture)
{
    // The size before the push is the new handler's index: 0 for the first, 1 for the next.
    // Nothing is removed, so a number keeps its handler.
    const int id = int(handlers_.size());
    handlers_.push_back(std::move(handler));
    val options = val::object();
    options.set("passive", passive);
    options.set("capture", capture);
    val::module_property("listen")(target, std::string(type), id, options);
}

void Events::observeSize(val target, Handler handler)
{
    const int id = int(handlers_.size());
    handlers_.push_back(std::move(handler));
    web_observe_size(target.as_handle(), id);
}

void Events::dispatch(int id, val event)
{
    if (id >= 0 && id < int(handlers_.size()))
        handlers_[std::size_t(id)](std::move(event));
    // Reached for an unknown id too; WebLesson::paintFrame(), not run from here, makes this call
    // itself.
    flushDrawing();
}

} // namespace web
