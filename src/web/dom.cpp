/*
 * Numbers each listener by its place in the handler list and gives the shell that number; a
 * dispatch runs the handler, then flushes the queued drawing even if the number is unknown.
 */
#include "dom.h"

#include "canvas_2d.h"

namespace web {

Events& Events::instance()
{
    static Events events;
    return events;
}

void Events::listen(val target, const char* type, Handler handler, bool passive)
{
    const int id = int(handlers_.size());
    handlers_.push_back(std::move(handler));
    val options = val::object();
    options.set("passive", passive);
    val::module_property("listen")(target, std::string(type), id, options);
}

void Events::dispatch(int id, val event)
{
    if (id >= 0 && id < int(handlers_.size()))
        handlers_[std::size_t(id)](std::move(event));
    flushDrawing();
}

} // namespace web
