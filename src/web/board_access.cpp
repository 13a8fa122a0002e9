#include "board_access.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace web {

namespace {

struct Named {
    const char* code;  // event.code: by the key's place, so a Japanese input method that is on still gives C
    const char* shown; // as ARIA writes it
    scene::Key key;
};

constexpr Named kNamed[] = {
    {"ArrowUp", "ArrowUp", scene::Key::Up},          {"ArrowDown", "ArrowDown", scene::Key::Down},
    {"ArrowLeft", "ArrowLeft", scene::Key::Left},    {"ArrowRight", "ArrowRight", scene::Key::Right},
    {"PageUp", "PageUp", scene::Key::PageUp},        {"PageDown", "PageDown", scene::Key::PageDown},
    {"Enter", "Enter", scene::Key::Enter},           {"NumpadEnter", "Enter", scene::Key::Enter},
    {"Escape", "Escape", scene::Key::Escape},        {"KeyC", "C", scene::Key::C},
};

std::optional<scene::Key> boardKey(const std::string& code)
{
    for (const Named& n : kNamed)
        if (code == n.code)
            return n.key;
    return std::nullopt;
}

// The key table as the board's aria-keyshortcuts.
std::string shortcuts()
{
    std::vector<std::string> all;
    for (const scene::KeyBinding& b : scene::keyBindings())
        for (const Named& n : kNamed)
            if (n.key == b.key) {
                std::string one = std::string(b.shift ? "Shift+" : "") + n.shown;
                if (std::find(all.begin(), all.end(), one) == all.end())
                    all.push_back(std::move(one));
                break;
            }
    std::string out;
    for (const std::string& one : all)
        out += (out.empty() ? "" : " ") + one;
    return out;
}

val hiddenText(const char* id)
{
    val element = createElement("div");
    element.set("id", std::string(id));
    element.set("className", std::string("spoken"));
    return element;
}

} // namespace

BoardAccess::BoardAccess(lesson::Lesson& lesson, val stage, val board)
    : lesson_(lesson), board_(std::move(board)), keys_(lesson)
{
    description_ = hiddenText("boardDescription");
    // Read only as the board's description, not once more as text of the page.
    description_.set("hidden", true);
    announcer_ = hiddenText("boardAnnouncer");
    announcer_.call<void>("setAttribute", std::string("aria-live"), std::string("polite"));
    stage.call<void>("appendChild", description_);
    stage.call<void>("appendChild", announcer_);

    board_.set("tabIndex", 0);
    // An application: a screen reader passes the arrows on to it.
    board_.call<void>("setAttribute", std::string("role"), std::string("application"));
    board_.call<void>("setAttribute", std::string("aria-label"), std::string(scene::kBoardName));
    board_.call<void>("setAttribute", std::string("aria-describedby"), std::string("boardDescription"));
    board_.call<void>("setAttribute", std::string("aria-keyshortcuts"), shortcuts());
}

bool BoardAccess::key(const val& event)
{
    const std::string code = event["code"].as<std::string>();
    std::optional<scene::Key> key = boardKey(code);
    // The keypad's with Num Lock off are the arrows and the pages by what they mean, as Qt
    // names them to the desktop.
    if (!key && code.starts_with("Numpad") && event["key"].isString())
        key = boardKey(event["key"].as<std::string>());
    if (!key)
        return false;
    // A key that comes up with Ctrl, Alt or Meta down still lets go what it held.
    if (event["type"].as<std::string>() == "keyup") {
        if (!keys_.holding())
            return false;
        keys_.release(*key);
        return true;
    }
    if (withCtrlAltOrMeta(event))
        return false;
    // A key an input method takes for what it composes is the method's (229: "Process").
    if (event["isComposing"].isTrue() || event["keyCode"].strictlyEquals(val(229)))
        return false;
    const bool onBoard = document()["activeElement"].strictlyEquals(board_);
    return keys_.press(*key, event["shiftKey"].as<bool>(), onBoard);
}

void BoardAccess::tell()
{
    const scene::Narrator::News news = narrator_.after(lesson_);
    if (news.description)
        description_.set("textContent", *news.description);
    // A fresh text each time, so the same lengths after another move are read again.
    if (news.announcement)
        announcer_.set("textContent", *news.announcement);
    else if (news.noLengths)
        announcer_.set("textContent", std::string());
}

} // namespace web
