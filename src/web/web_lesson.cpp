#include "web_lesson.h"

#include "scene/board_frame.h"
#include "scene/click_handlers.h"
#include "scene/dotted_row.h"
#include "scene/spoken.h"

#include <emscripten/bind.h>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

// A pointer event's fields, and the positions of every move the browser merged into it, read
// in one call: a property read through embind's val costs more than the lesson's whole step.
EM_JS(int, web_read_pointer, (emscripten::EM_VAL handle, double* out, int room), {
    const e = Emval.toValue(handle);
    const f = out >> 3;
    HEAPF64[f] = e.pointerId;
    HEAPF64[f + 1] = e.button;
    HEAPF64[f + 2] = e.buttons;
    HEAPF64[f + 3] = e.clientX;
    HEAPF64[f + 4] = e.clientY;
    const merged = e.type === 'pointermove' && e.getCoalescedEvents ? e.getCoalescedEvents() : [];
    const n = Math.min(merged.length, room);
    for (let i = 0; i < n; ++i) {
        HEAPF64[f + 5 + 2 * i] = merged[i].clientX;
        HEAPF64[f + 6 + 2 * i] = merged[i].clientY;
    }
    return n;
});

namespace web {

namespace {

using lesson::layout::ControlLayout;
using lesson::layout::Kind;

using scene::kBoardBorder;
using scene::kMaxBoardSide;

int boardWidth()
{
    return scene::boardInside().width;
}

int boardHeight()
{
    return scene::boardInside().height;
}

std::string text(std::string_view s)
{
    return std::string(s);
}

// A pen's eraser end comes as button 5; Qt gives its touch to the desktop as the left button,
// the tip's, and so it is here.
lesson::Button lessonButton(int button)
{
    constexpr int kPenEraser = 5;
    return button == 0 || button == kPenEraser ? lesson::Button::Left
           : button == 2                       ? lesson::Button::Right
                                               : lesson::Button::Other;
}

} // namespace

WebLesson::WebLesson(val stage)
    : stage_(std::move(stage)), picture_(boardWidth(), boardHeight()), lesson_(picture_)
{
    // The board at full screen: the stage fitted to the screen, at the device's pixels.
    picture_.setLargestScale([this] {
        val screen = window_["screen"];
        const double fit = std::min(screen["width"].as<double>() / lesson::layout::clientWidth,
                                    screen["height"].as<double>() / lesson::layout::clientHeight);
        return fit * window_["devicePixelRatio"].as<double>();
    });
    build();
    access_.emplace(lesson_, stage_, canvas_);
    painter_.emplace(canvas_, underlay_, overlay_, lesson_.board, painted_);
    lesson_.load();
    document().set("title", text(lesson_.caption));
    layOut();
    sync();

    auto& events = Events::instance();
    events.listen(window_, "resize", [this](val) { layOut(); });
    // A zoom of the text alone (Firefox's, or the system's text size it follows) sends no resize.
    events.observeSize(textProbe_, [this, zoom = textZoom()](val) mutable {
        if (const double now = textZoom(); now != zoom) {
            zoom = now;
            layOut();
        }
    });
    events.listen(window_, "scroll", [this](val) { followScroll(); });
    watchPixelRatio();
    // The board is shown pixel for pixel, but smoothly while pinched larger (lesson.css).
    if (val viewport = window_["visualViewport"]; viewport.as<bool>())
        events.listen(viewport, "resize", [this, viewport](val) {
            stage_["classList"].call<void>("toggle", std::string("pinched"), viewport["scale"].as<double>() > 1.001);
        });
    events.listen(canvas_, "pointerdown", [this](val e) { onPointerDown(std::move(e)); });
    events.listen(canvas_, "pointermove", [this](val e) { onPointerMove(std::move(e)); });
    for (const char* end : {"pointerup", "pointercancel"})
        events.listen(canvas_, end, [this](val e) { onPointerEnd(std::move(e)); });
    events.listen(canvas_, "lostpointercapture", [this](val e) { onCaptureLost(std::move(e)); });
    for (const char* type : {"pointermove", "pointerup"})
        events.listen(window_, type, [this](val e) { onPointerElsewhere(std::move(e)); });
    for (const char* key : {"keydown", "keyup"})
        events.listen(window_, key, [this](val e) { onKey(std::move(e)); }, false);
    for (val* left : {&canvas_, &window_})
        events.listen(*left, "blur", [this](val) { dropKeys(); });
    // The ring shows once the keyboard is used and goes at a press of any pointer, as in the
    // desktop window. The browser's own kept it after a touch on the focused board or a click
    // beside the controls, and gave none to keys pressed once a finger had focused the board.
    events.listen(window_, "keydown", [this](val e) {
        const std::string key = e["key"].isString() ? e["key"].as<std::string>() : std::string();
        if (!withCtrlAltOrMeta(e) && key != "Shift" && key != "Control" && key != "Alt" && key != "Meta" &&
            key != "AltGraph")
            useKeyboard(true);
    });
    // Tab from the browser's own bar into the page sends the page no key.
    events.listen(window_, "focusin", [this](val e) {
        const val target = e["target"];
        if (!target["matches"].isUndefined() && target.call<bool>("matches", std::string(":focus-visible")))
            useKeyboard(true);
    });
    // A finger that joins one already down is a new press where it lands on another control or
    // takes the board (onPointerDown), as Qt begins a touch per widget; a second mouse button
    // held with the first comes as a move, but as a mouse press too.
    events.listen(window_, "pointerdown", [this](val e) {
        if (e["isPrimary"].isTrue() || !e["target"].strictlyEquals(canvas_))
            useKeyboard(false);
    });
    events.listen(window_, "mousedown", [this](val) { useKeyboard(false); });
    controlMouse_.emplace(window_, canvas_);
    // A right press goes back to the initial screen, as on the desktop, with no menu.
    events.listen(canvas_, "contextmenu", [](val e) { e.call<void>("preventDefault"); }, false);
    requestPaint();
}

void WebLesson::build()
{
    separators_ = createElement("div");
    separators_.set("className", std::string("separators"));
    stage_.call<void>("appendChild", separators_);
    textProbe_ = createElement("div");
    textProbe_.set("className", std::string("text-probe"));
    textProbe_.call<void>("setAttribute", std::string("aria-hidden"), std::string("true"));
    stage_.call<void>("appendChild", textProbe_);
    for (const ControlLayout& c : lesson::layout::controls()) {
        Bound b{&c, val::undefined(), val::undefined(), lesson_.controls.find(c.name, c.index), std::nullopt};
        const std::string id = text(c.name) + (c.index >= 0 ? std::to_string(c.index) : std::string());
        switch (c.kind) {
        case Kind::Label:
            b.element = createElement("div");
            b.element.set("textContent", text(c.caption));
            setStyle(b.element, "color", cssColour(c.fore));
            setStyle(b.element, "background", cssColour(c.back));
            setStyle(b.element, "fontWeight", c.font.bold ? "bold" : "normal");
            setStyle(b.element, "lineHeight", "1.05");
            b.element.set("id", id);
            break;
        case Kind::Button:
            b.element = b.input = createElement("button");
            b.element.set("type", std::string("button"));
            b.element.set("textContent", text(c.caption));
            setStyle(b.element, "fontWeight", c.font.bold ? "bold" : "normal");
            b.element.set("id", id);
            break;
        case Kind::CheckBox:
        case Kind::PenOption: {
            b.element = createElement("label");
            b.input = createElement("input");
            b.input.set("type", std::string(c.kind == Kind::CheckBox ? "checkbox" : "radio"));
            if (c.kind == Kind::PenOption)
                b.input.set("name", std::string("pen"));
            b.input.set("id", id);
            b.element.call<void>("appendChild", b.input);
            b.element.call<void>("append", text(c.caption));
            setStyle(b.element, "background", cssColour(c.back));
            setStyle(b.element, "fontWeight", c.font.bold ? "bold" : "normal");
            break;
        }
        case Kind::Board:
            frame_ = b.element = createElement("div");
            b.element.set("className", std::string("board-frame"));
            underlay_ = createElement("canvas");
            underlay_.set("className", std::string("underlay"));
            frame_.call<void>("appendChild", underlay_);
            canvas_ = createElement("canvas");
            canvas_.set("id", std::string("board"));
            frame_.call<void>("appendChild", canvas_);
            overlay_ = createElement("canvas");
            overlay_.set("className", std::string("overlay"));
            frame_.call<void>("appendChild", overlay_);
            // Layers of the board, which alone is read: not drawings of their own, unnamed.
            for (val* layer : {&underlay_, &overlay_})
                layer->call<void>("setAttribute", std::string("aria-hidden"), std::string("true"));
            break;
        case Kind::Separator:
            b.element = createElement("div");
            b.element.set("className", std::string("separator"));
            setStyle(b.element, "color", cssColour(c.fore));
            break;
        }
        // The captions that repeat on screen are told apart in the names.
        if (const std::string name = scene::spokenName(c); !b.input.isUndefined() && name != c.caption)
            b.input.call<void>("setAttribute", std::string("aria-label"), name);
        (c.kind == Kind::Separator ? separators_ : stage_).call<void>("appendChild", b.element);
        controls_.push_back(b);
        if (b.state || c.name == "quitButton")
            wire(controls_.back());
    }
    addFullScreenControl();
}

void WebLesson::addFullScreenControl()
{
    fullScreen_ = createElement("button");
    fullScreen_.set("type", std::string("button"));
    fullScreen_.set("id", std::string("fullscreenButton"));
    fullScreen_.set("className", std::string("fullscreen"));
    fullScreen_.set("textContent", std::string("全画面"));
    fullScreen_.set("title", std::string("全画面表示の切り替え"));
    // Not offered where it cannot be had: in a frame that does not allow it, on an iPhone.
    fullScreen_.set("hidden", !document()["fullscreenEnabled"].as<bool>());
    stage_.call<void>("appendChild", fullScreen_);
    Events::instance().listen(fullScreen_, "click", [](val) {
        val doc = document();
        if (doc["fullscreenElement"].isNull() || doc["fullscreenElement"].isUndefined()) {
            val root = doc["documentElement"];
            if (!root["requestFullscreen"].isUndefined())
                root.call<val>("requestFullscreen").call<val>("catch", val::global("console")["warn"]);
        } else {
            doc.call<val>("exitFullscreen").call<val>("catch", val::global("console")["warn"]);
        }
    });
}

void WebLesson::wire(const Bound& b)
{
    const ControlLayout& c = *b.layout;
    auto& events = Events::instance();
    if (c.name == "quitButton") {
        events.listen(b.input, "click", [this](val) { quit(); });
        return;
    }
    if (c.kind == Kind::PenOption) {
        events.listen(b.input, "change", [this, index = c.index](val) {
            run([this, index] {
                lesson_.controls.selectPen(index);
                lesson_.onPenChosen(index);
            });
        });
        events.listen(b.input, "keydown", [this, pen = b.input](val e) { onPenKey(pen, std::move(e)); }, false);
        return;
    }
    if (const scene::Click click = scene::clickHandler(c.name)) {
        events.listen(b.input, "click", [this, input = b.input, state = b.state, box = c.kind == Kind::CheckBox,
                                         click](val) {
            run([&] {
                if (box)
                    state->checked = input["checked"].as<bool>();
                (lesson_.*click)();
            });
        });
        return;
    }
}

// How far the browser enlarges text alone, over the font sizes the page sets: the captions,
// grown in boxes that stay, covered one another and the heading.
double WebLesson::textZoom() const
{
    const double width = textProbe_.call<val>("getBoundingClientRect")["width"].as<double>();
    return width > 0 ? width / 100 : 1;
}

// The stage scales uniformly to the window, s = min(width / 1036, height / 700), centred;
// every place and font size is multiplied by s, so text and lines are drawn at full resolution.
// A zoom of the text alone enlarges the whole lesson instead, as the browser's own zoom does,
// with the font sizes set less by what the browser adds to them.
void WebLesson::layOut()
{
    const double width = window_["innerWidth"].as<double>();
    const double height = window_["innerHeight"].as<double>();
    const double ratio = window_["devicePixelRatio"].as<double>();
    const double fit = std::max(0.05, std::min(width / lesson::layout::clientWidth, height / lesson::layout::clientHeight));
    // The browser's zoom enlarges the content past the window, which then scrolls.
    const double text = textZoom();
    const double s = fit * std::max(1.0, zoom_.factor(ratio) * text);
    const double fontScale = s / text;
    document()["documentElement"]["style"].set("overflow", std::string(s > fit ? "auto" : ""));
    const double stageLeft = std::max(0.0, std::floor((width - lesson::layout::clientWidth * s) / 2));
    const double stageTop = std::max(0.0, std::floor((height - lesson::layout::clientHeight * s) / 2));
    setStyle(stage_, "left", px(stageLeft));
    setStyle(stage_, "top", px(stageTop));
    setStyle(stage_, "width", px(lesson::layout::clientWidth * s));
    setStyle(stage_, "height", px(lesson::layout::clientHeight * s));
    setStyle(stage_, "fontSize", px(lesson::FontSpec{}.pixelSize() * fontScale));
    stage_["style"].call<void>("setProperty", std::string("--content-scale"), std::to_string(s));
    // The separators' layer of device pixels: scaled back by the inverse in full, as the six
    // decimals of to_string left 1.5 × 0.666667 a hair over 1, and moved onto the device pixel
    // nearest the stage's corner, which at a ratio such as 1.25 lies between two at most window
    // sizes. Either way the browser resampled the layer, every dot soft.
    const auto exact = [](double v) {
        char text[32];
        std::snprintf(text, sizeof text, "%.17g", v);
        return std::string(text);
    };
    const auto toWhole = [ratio](double at) { return (std::round(at * ratio) - at * ratio) / ratio; };
    setStyle(separators_, "transform", "translate(" + exact(toWhole(stageLeft)) + "px, " + exact(toWhole(stageTop)) +
                                           "px) scale(" + exact(1 / ratio) + ")");

    for (Bound& b : controls_) {
        const ControlLayout& c = *b.layout;
        const auto& p = c.place;
        if (c.kind == Kind::Separator) { // in device pixels, as their layer is
            const scene::DottedRow row = scene::dottedRow(p.x, p.y, p.width, s, ratio);
            setStyle(b.element, "left", px(double(row.left)));
            setStyle(b.element, "top", px(double(row.top)));
            setStyle(b.element, "width", px(double(row.end - row.left)));
            setStyle(b.element, "height", px(double(row.dot)));
            b.element["style"].call<void>("setProperty", std::string("--dot"), px(double(row.dot)));
            continue;
        }
        setStyle(b.element, "left", px(p.x * s));
        setStyle(b.element, "top", px(p.y * s));
        setStyle(b.element, "fontSize", px(c.font.pixelSize() * fontScale));
        if (c.kind == Kind::Label && c.fitsText)
            continue; // its box fits its text
        setStyle(b.element, "width", px(p.width * s));
        setStyle(b.element, "height", px(p.height * s));
        if (c.kind == Kind::CheckBox || c.kind == Kind::PenOption) {
            const double box = (c.kind == Kind::CheckBox ? 13 : 12) * s;
            setStyle(b.input, "width", px(box));
            setStyle(b.input, "height", px(box));
        }
        if (c.kind == Kind::Board) {
            setStyle(b.element, "borderWidth", px(kBoardBorder * s));
            // The backing store has the device's pixels, so the board is crisp on any screen, and
            // the canvases' CSS size is the store's exactly: the browser, putting them on whole
            // device pixels, then shows them one to one, where a fraction of a pixel more or less
            // would have them resampled, softly.
            // Past kMaxBoardSide (a 4k screen at the browser's largest zoom) the board is drawn
            // at that side, as the desktop keeps its picture, and shown enlarged, smoothly.
            const double k = std::min(s * ratio, kMaxBoardSide / double(std::max(boardWidth(), boardHeight())));
            const bool enlarged = k < s * ratio;
            const int deviceWidth = int(std::lround(boardWidth() * k));
            const int deviceHeight = int(std::lround(boardHeight() * k));
            for (val* c : {&canvas_, &underlay_, &overlay_}) {
                setStyle(*c, "width", px(enlarged ? boardWidth() * s : deviceWidth / ratio));
                setStyle(*c, "height", px(enlarged ? boardHeight() * s : deviceHeight / ratio));
            }
            stage_["classList"].call<void>("toggle", std::string("enlarged"), enlarged);
            // Drawn at the scale itself, as the desktop's board is, not stretched to the store's
            // whole pixels: at 1.5 that moved every line by up to 0.4 of a pixel, soft.
            picture_.resize(deviceWidth, deviceHeight, k);
            painter_->resize(deviceWidth, deviceHeight, k);
            scale_ = enlarged ? s : k / ratio; // the board's CSS pixels per lesson pixel, as drawn
            boardPageLeft_ = stageLeft + (p.x + kBoardBorder) * s;
            boardPageTop_ = stageTop + (p.y + kBoardBorder) * s;
            followScroll();
        }
    }
    const double fx = 947, fy = 8, fw = 81, fh = 33;
    setStyle(fullScreen_, "left", px(fx * s));
    setStyle(fullScreen_, "top", px(fy * s));
    setStyle(fullScreen_, "width", px(fw * s));
    setStyle(fullScreen_, "height", px(fh * s));
    setStyle(fullScreen_, "fontSize", px(lesson::FontSpec{}.pixelSize() * fontScale));
    mustPaint_ = true;
    requestPaint();
}

void WebLesson::followScroll()
{
    boardLeft_ = boardPageLeft_ - window_["scrollX"].as<double>();
    boardTop_ = boardPageTop_ - window_["scrollY"].as<double>();
}

// A window taken to a screen of another density keeps its size in CSS pixels and may send no
// resize: the board's device pixels follow a media query of the ratio instead. Each query holds
// one ratio (a hair either side, for ratios that decimals do not write exactly), so the new
// one is watched from each change. A query's watcher stays, and tells again each time that
// ratio is left, so each ratio gets one: a new one at every change grew twofold at each.
void WebLesson::watchPixelRatio()
{
    const double ratio = window_["devicePixelRatio"].as<double>();
    const std::string query = "(min-resolution: " + std::to_string(ratio - 1e-3) + "dppx) and (max-resolution: " +
                              std::to_string(ratio + 1e-3) + "dppx)";
    if (!watchedRatios_.insert(query).second)
        return;
    Events::instance().listen(window_.call<val>("matchMedia", query), "change", [this](val event) {
        if (event["matches"].as<bool>())
            return; // back at a ratio watched before: the query of the new one tells
        layOut();
        watchPixelRatio();
    });
}

template <class Handler>
void WebLesson::run(Handler handler)
{
    if (ended_)
        return;
    endBoardDrag();
    lesson_.activate(handler);
    sync();
    requestPaint();
}

// Input from the controls and from the board meets here: a control used while the board holds
// a pointer first ends that drag or stroke, as its release would. The keys and another finger
// work the board again; the buttons still down keep the pointer the board's, as the desktop's
// grab does, so that another button pressed with them is still a press on the board.
void WebLesson::endBoardDrag()
{
    if (!gate_.take())
        return;
    heldButtons_ = 0;
    lesson_.pointerReleased();
}

// The pointer whose buttons went down on the board, while any of them is still down.
bool WebLesson::boardKeeps(int id) const
{
    return gate_.holding() ? gate_.move(id) : grabbed_ == id;
}

void WebLesson::sync()
{
    access_->tell();
    tellPressed();
    if (everSynced_ && synced_ == lesson_.controls)
        return;
    const val focused = document()["activeElement"];
    std::optional<size_t> leaving; // the focused control, going out of use
    for (size_t i = 0; i < controls_.size(); ++i) {
        Bound& b = controls_[i];
        if (!b.state)
            continue;
        if (!b.state->enabled && b.input.strictlyEquals(focused))
            leaving = i;
        b.input.set("disabled", !b.state->enabled);
        if (b.layout->kind == Kind::CheckBox || b.layout->kind == Kind::PenOption)
            b.input.set("checked", b.state->checked);
    }
    synced_ = lesson_.controls;
    everSynced_ = true;
    if (leaving)
        focusAfter(*leaving);
}

// A toggle's state for a screen reader, set only when it changes, as this runs at every move.
void WebLesson::tellPressed()
{
    for (Bound& b : controls_) {
        if (b.layout->kind != Kind::Button)
            continue;
        const std::optional<bool> pressed = scene::pressed(lesson_, b.layout->name);
        if (pressed && pressed != b.pressed)
            b.input.call<void>("setAttribute", std::string("aria-pressed"), std::string(*pressed ? "true" : "false"));
        b.pressed = pressed;
    }
}

// The next control Tab would reach, as the desktop hands on the focus of one disabled: the
// browser would leave it on the page, where a screen reader says nothing.
void WebLesson::focusAfter(size_t index)
{
    for (size_t step = 1; step < controls_.size(); ++step) {
        const Bound& b = controls_[(index + step) % controls_.size()];
        const Kind kind = b.layout->kind;
        if (kind == Kind::Board) {
            canvas_.call<void>("focus");
            return;
        }
        if (b.input.isUndefined() || b.input["disabled"].as<bool>())
            continue;
        if (kind == Kind::PenOption && !b.input["checked"].as<bool>())
            continue; // the palette is one stop, at the chosen pen
        b.input.call<void>("focus");
        return;
    }
}

void WebLesson::requestPaint()
{
    if (paintRequested_)
        return;
    paintRequested_ = true;
    emscripten_request_animation_frame(
        [](double, void* self) -> EM_BOOL {
            static_cast<WebLesson*>(self)->paintFrame();
            return EM_FALSE;
        },
        this);
}

void WebLesson::paintFrame()
{
    paintRequested_ = false;
    const bool pictureChanged = picture_.takeChanged();
    const DeviceRect dirty = picture_.takeDirty();
    if (!mustPaint_ && !pictureChanged && painted_ == lesson_.board)
        return;
    painter_->paint(picture_, pictureChanged, dirty);
    flushDrawing();
    painted_ = lesson_.board;
    mustPaint_ = false;
    if (++frames_ == 1) {
        stage_["dataset"].set("frames", frames_);
        val::global("performance").call<void>("mark", std::string("lesson-first-frame"));
    }
}

// The page cannot close a tab it did not open; it ends the lesson and says so.
void WebLesson::quit()
{
    endBoardDrag();
    access_->drop();
    window_.call<void>("close");
    for (Bound& b : controls_)
        if (!b.input.isUndefined())
            b.input.set("disabled", true);
    fullScreen_.set("disabled", true);
    setStyle(canvas_, "pointerEvents", "none");
    // Out of the Tab order too, as every control is out of use: nothing is left to work.
    canvas_.call<void>("removeAttribute", std::string("tabindex"));
    canvas_.call<void>("blur");
    val notice = createElement("div");
    notice.set("className", std::string("ended"));
    // Said as it shows: the window a screen reader was in stays, where the desktop's goes.
    notice.call<void>("setAttribute", std::string("role"), std::string("alert"));
    notice.set("textContent", std::string("終了しました。このページを閉じてください。"));
    stage_.call<void>("appendChild", notice);
    ended_ = true;
}

WebLesson::PointerEvent WebLesson::readPointer(const val& event)
{
    PointerEvent p;
    double raw[5 + 2 * kMaxMerged];
    const int merged = web_read_pointer(event.as_handle(), raw, kMaxMerged);
    p.id = int(raw[0]);
    p.button = int(raw[1]);
    p.buttons = int(raw[2]);
    auto toBoard = [this](double x, double y) {
        return std::pair{float((x - boardLeft_) / scale_), float((y - boardTop_) / scale_)};
    };
    std::tie(p.x, p.y) = toBoard(raw[3], raw[4]);
    for (int i = 0; i < merged; ++i)
        p.merged.push_back(toBoard(raw[5 + 2 * i], raw[6 + 2 * i]));
    return p;
}

void WebLesson::onPointerDown(val event)
{
    if (ended_)
        return;
    press(readPointer(event), event);
}

void WebLesson::press(const PointerEvent& p, const val& event)
{
    if (!gate_.press(p.id))
        return; // another finger while one drags
    grabbed_ = p.id;
    useKeyboard(false);
    heldButtons_ = p.buttons | buttonBit(p.button);
    access_->drop(); // the pointer takes over from a held key
    // A finger or a stylus that drags gets no mouse press from the browser, and so not the
    // focus a click gives the board; the desktop gives it to them as to the mouse.
    if (event["pointerType"].as<std::string>() != "mouse" && !document()["activeElement"].strictlyEquals(canvas_)) {
        val options = val::object();
        options.set("preventScroll", true);
        options.set("focusVisible", false);
        canvas_.call<void>("focus", options);
    }
    // Moves and the release keep coming while the pointer is held, also off the board.
    canvas_.call<void>("setPointerCapture", p.id);
    lesson_.pointerPressed(lessonButton(p.button), p.x, p.y);
    sync();
    requestPaint();
}

void WebLesson::onPointerMove(val event)
{
    if (ended_)
        return;
    const PointerEvent p = readPointer(event);
    // A release the page never got (the window was hidden while the button came up, or the pen
    // lifted) is taken at the first move of the mouse or the pen with nothing pressed, so that
    // nothing follows the bare pointer, as on the desktop. A finger has no such moves.
    if (p.buttons == 0 && grabbed_ == p.id && event["pointerType"].as<std::string>() != "touch") {
        grabbed_.reset();
        if (gate_.holding()) {
            endBoardDrag();
            sync();
            requestPaint();
            return;
        }
    }
    // A second mouse button pressed or released while one is held comes as a move. The desktop
    // gets the button alone, after any movement before it, and so does the lesson; with the
    // drag the first began ended by a control, it is a press as any other.
    const int bit = p.button >= 0 ? buttonBit(p.button) : 0;
    if (!gate_.holding() && grabbed_ == p.id && (p.buttons & bit)) {
        press(p, event);
        return;
    }
    // What a key holds follows the keys, not a pointer that passes with nothing pressed (a
    // press would have taken it over).
    if (!gate_.move(p.id) || access_->holding())
        return;
    const bool buttonChanged = gate_.holding() && (p.buttons ^ heldButtons_) & bit;
    // Every move the browser merged into this event is handed to the lesson at once; the
    // board is painted once, at the next display frame.
    if (!buttonChanged || p.x != lesson_.state.lastX || p.y != lesson_.state.lastY) {
        if (p.merged.empty())
            lesson_.pointerMoved(p.x, p.y);
        for (const auto& [x, y] : p.merged)
            lesson_.pointerMoved(x, y);
    }
    if (buttonChanged) {
        if (p.buttons & bit) {
            // Chromium may have let the capture go at an earlier release of one of the buttons.
            canvas_.call<void>("setPointerCapture", p.id);
            lesson_.pointerPressed(lessonButton(p.button), p.x, p.y);
        } else {
            lesson_.pointerReleased();
        }
        heldButtons_ = p.buttons;
    }
    sync();
    requestPaint();
}

void WebLesson::onPointerEnd(val event)
{
    if (ended_)
        return;
    const int id = readPointer(event).id;
    if (grabbed_ == id)
        grabbed_.reset();
    if (!gate_.release(id))
        return;
    heldButtons_ = 0;
    lesson_.pointerReleased();
    sync();
    requestPaint();
}

// Chromium lets the capture go when one of two held mouse buttons comes up. The board keeps a
// pointer while a button pressed on it is still held, as the desktop's does, so that the next
// press of the other button is still a press on the board.
void WebLesson::onCaptureLost(val event)
{
    const PointerEvent p = readPointer(event);
    if (!ended_ && p.buttons != 0 && boardKeeps(p.id)) {
        canvas_.call<void>("setPointerCapture", p.id);
        return;
    }
    onPointerEnd(std::move(event));
}

// Where Chromium keeps the capture from the board, the held pointer's events go to whatever
// lies under it; they are the board's still.
void WebLesson::onPointerElsewhere(val event)
{
    if (event["target"].strictlyEquals(canvas_) || !boardKeeps(event["pointerId"].as<int>()))
        return;
    if (event["type"].as<std::string>() == "pointerup")
        onPointerEnd(std::move(event));
    else
        onPointerMove(std::move(event));
}

// A pointer that holds the board keeps it to itself.
void WebLesson::onKey(val event)
{
    if (ended_)
        return;
    if (gate_.holding() || !access_->key(event))
        return;
    event.call<void>("preventDefault");
    sync();
    requestPaint();
}

// The arrows choose the next or the previous pen in the Tab order, round the ends, as on the
// desktop; WebKit's own radio group stops at them.
void WebLesson::onPenKey(const val& pen, val event)
{
    if (ended_ || withCtrlAltOrMeta(event))
        return;
    const std::string key = event["key"].as<std::string>();
    const int step = key == "ArrowRight" || key == "ArrowDown" ? 1 : key == "ArrowLeft" || key == "ArrowUp" ? -1 : 0;
    if (step == 0)
        return;
    std::vector<val> pens;
    int at = -1;
    for (const Bound& b : controls_)
        if (b.layout->kind == Kind::PenOption) {
            if (b.input.strictlyEquals(pen))
                at = int(pens.size());
            pens.push_back(b.input);
        }
    if (at < 0)
        return;
    event.call<void>("preventDefault");
    const int n = int(pens.size());
    val next = pens[std::size_t((at + step + n) % n)];
    next.call<void>("focus");
    next.call<void>("click"); // checks it, and its change chooses the pen
}

void WebLesson::useKeyboard(bool on)
{
    stage_["classList"].call<void>("toggle", std::string("keys"), on);
}

void WebLesson::dropKeys()
{
    if (ended_)
        return;
    access_->drop();
    sync();
    requestPaint();
}

} // namespace web

namespace {

std::unique_ptr<web::WebLesson> theLesson;

void start(emscripten::val stage)
{
    theLesson = std::make_unique<web::WebLesson>(std::move(stage));
}

void dispatch(int id, emscripten::val event)
{
    web::Events::instance().dispatch(id, std::move(event));
}

int framesPainted()
{
    return theLesson ? theLesson->framesPainted() : 0;
}

// For the benchmark and the tests: how the painter fared.
emscripten::val paintStats()
{
    emscripten::val out = emscripten::val::object();
    if (theLesson) {
        out.set("underlayBuilds", theLesson->painter().underlayBuilds());
        out.set("overlayBuilds", theLesson->painter().overlayBuilds());
        out.set("shapesAbove", theLesson->painter().shapesAbove());
        out.set("atlasFills", theLesson->painter().atlasFills());
        out.set("pictureCopied", double(theLesson->painter().pictureCopied()));
    }
    return out;
}

// For the benchmark and the tests: what the memo's history holds.
emscripten::val memoStats()
{
    emscripten::val out = emscripten::val::object();
    if (theLesson) {
        out.set("historyBytes", theLesson->picture().historyBytes());
        out.set("baseScale", theLesson->picture().baseScale());
    }
    return out;
}

emscripten::val paintedLabels()
{
    emscripten::val out = emscripten::val::array();
    if (!theLesson)
        return out;
    for (const web::PaintedLabel& l : theLesson->painter().paintedLabels()) {
        emscripten::val o = emscripten::val::object();
        o.set("text", l.text);
        o.set("left", l.left);
        o.set("top", l.top);
        o.set("width", l.width);
        o.set("height", l.height);
        o.set("colour", web::cssColour(l.colour));
        out.call<void>("push", o);
    }
    return out;
}

} // namespace

EMSCRIPTEN_BINDINGS(lesson_web)
{
    emscripten::function("start", &start);
    emscripten::function("dispatch", &dispatch);
    emscripten::function("paintedLabels", &paintedLabels);
    emscripten::function("framesPainted", &framesPainted);
    emscripten::function("paintStats", &paintStats);
    emscripten::function("memoStats", &memoStats);
}
