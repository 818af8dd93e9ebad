#include "EngineScriptTarget.h"

#include "engine/core/Engine.h"
#include "engine/platform/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/render/ReferenceLayout.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiQueries.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <fstream>

namespace {

constexpr std::string_view kAnyDepth = "**/";
constexpr std::size_t kCandidatesNamed = 8;

// The names of a path, the object's own last.
std::vector<std::string_view> Split(std::string_view path) {
    // An empty path gives no parts, "a//b" gives "a", "" and "b", and a slash at the end adds
    // nothing. The parts are views into the path's characters, so that string must outlive them.
    std::vector<std::string_view> parts;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        parts.push_back(path.substr(0, slash));
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return parts;
}

// Whether the object and its ancestors end with the names of `parts`.
bool EndsWith(const engine::GameObject& object, const std::vector<std::string_view>& parts) {
    // Compares from the object upwards, last name first: Panel/Button matches Canvas/Panel/Button,
    // but not a Button without a parent, since the walk then runs out of ancestors. What lies
    // above the first part is not looked at.
    const engine::GameObject* current = &object;
    for (auto part = parts.rbegin(); part != parts.rend(); ++part) {
        if (!current || current->Name() != *part) return false;
        current = current->Parent();
    }
    return true;
}

bool ContainsCaseBlind(std::string_view text, std::string_view fragment) {
    // std::tolower is undefined for negative values other than EOF, which a plain char can hold
    // for non-ASCII text; hence the casts.
    return std::search(text.begin(), text.end(), fragment.begin(), fragment.end(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           }) != text.end();
}

// The paths of active objects named like the pattern's last name, for an error message.
std::string Candidates(std::string_view name) {
    std::vector<std::string> same, alike;
    engine::detail::VisitActiveObjects([&](const engine::GameObject& object) {
        if (object.Name() == name)
            same.push_back(PathOf(object));
        else if (ContainsCaseBlind(object.Name(), name))
            alike.push_back(PathOf(object));
        return same.size() < kCandidatesNamed;
    });
    std::vector<std::string>& named = same.empty() ? alike : same;
    if (named.empty()) return "no active object is named like \"" + std::string(name) + "\"";
    std::string list = same.empty() ? "objects with similar names: " : "objects of that name: ";
    for (std::size_t i = 0; i < named.size() && i < kCandidatesNamed; ++i) list += (i ? ", " : "") + named[i];
    return list;
}

}  // namespace

std::optional<engine::Rect> ScreenRectOf(const engine::GameObject& object) {
    if (!object.GetRectTransform()) return std::nullopt;
    return engine::ScreenRect(object);
}

std::string PathOf(const engine::GameObject& object) {
    std::string path = object.Name();
    for (const engine::GameObject* above = object.Parent(); above; above = above->Parent()) path = above->Name() + "/" + path;
    return path;
}

std::optional<engine::Vector2> EngineScriptTarget::Locate(const std::string& pattern, std::string& error) {
    if (pattern.starts_with(kAnyDepth)) return LocateAnywhere(pattern.substr(kAnyDepth.size()), error);
    const engine::GameObject* object = engine::GameObject::Find(pattern);
    if (!object) {
        error = "no active object has that path";
        return std::nullopt;
    }
    const std::optional<engine::Rect> rect = ScreenRectOf(*object);
    if (!rect) {
        error = "it is not a UI object (it has no RectTransform)";
        return std::nullopt;
    }
    return rect->Center();
}

std::optional<engine::Vector2> EngineScriptTarget::LocateAnywhere(const std::string& trailingPath, std::string& error) {
    const std::vector<std::string_view> parts = Split(trailingPath);
    if (parts.empty() || std::any_of(parts.begin(), parts.end(), [](std::string_view part) { return part.empty(); })) {
        error = "a pattern needs a path after **/";
        return std::nullopt;
    }
    std::vector<std::string> hidden;
    const std::vector<engine::DrawnUiObject> drawn = engine::UiObjectsInDrawingOrder();
    // Goes from the last drawn object to the first, so among several visible matches the one on
    // top wins.
    for (auto it = drawn.rbegin(); it != drawn.rend(); ++it) {
        if (!EndsWith(*it->object, parts)) continue;
        // The centre of the visible part, not of the whole object: if only x 100 to 200 of an
        // object spanning 0 to 200 shows, x is 150.
        if (it->Visible()) return it->visibleRect.Center();
        hidden.push_back(PathOf(*it->object));
    }
    if (!hidden.empty()) {
        error = "it matches only objects that are not visible (off the screen, masked, empty or faded out): " + hidden.front();
        return std::nullopt;
    }
    error = "nothing on the screen matches; " + Candidates(parts.back());
    return std::nullopt;
}

bool EngineScriptTarget::Exists(const std::string& pattern) {
    const std::string path = pattern.starts_with(kAnyDepth) ? pattern.substr(kAnyDepth.size()) : pattern;
    return engine::GameObject::Find(path) != nullptr;
}

void EngineScriptTarget::PointerDown(engine::Vector2 position) { engine_.GetInputFeed().PointerDown(0, position); }
void EngineScriptTarget::PointerMove(engine::Vector2 position) { engine_.GetInputFeed().PointerMove(0, position); }
void EngineScriptTarget::PointerUp(engine::Vector2 position) { engine_.GetInputFeed().PointerUp(0, position); }
void EngineScriptTarget::Back() { engine_.GetInputFeed().PressKey(engine::Key::Escape); }
void EngineScriptTarget::Quit() { engine_.RequestQuit(); }

float EngineScriptTarget::PixelsPerUnit() const {
    // The width alone sets the scale for both axes: a screen twice as wide as the reference gives
    // 2. Without a screen, or with a width of zero, lengths stay as they are.
    return screen_ && screen_->Width() > 0 ? static_cast<float>(screen_->Width()) / engine::kReferenceWidth : 1.0f;
}

bool EngineScriptTarget::DumpTree(const std::string& file, std::string& error) {
    const float scale = PixelsPerUnit();
    nlohmann::json objects = nlohmann::json::array();
    const auto add = [&](const engine::GameObject& object) {
        nlohmann::json entry = {{"path", PathOf(object)}, {"active", object.ActiveInHierarchy()}};
        if (const engine::Text* label = object.GetComponent<engine::Text>()) entry["text"] = label->text;
        if (const std::optional<engine::Rect> rect = ScreenRectOf(object))
            entry["rect"] = {rect->x * scale, rect->y * scale, rect->width * scale, rect->height * scale};
        objects.push_back(std::move(entry));
    };
    // Every active object, and the hidden children of active ones (not what lies below them), so
    // that a test sees what was switched off; in hierarchy order.
    const std::function<void(const engine::GameObject&)> walk = [&](const engine::GameObject& object) {
        // An object about to be destroyed is left out together with everything below it.
        if (object.IsDestroyPending()) return;
        add(object);
        if (!object.ActiveSelf()) return;
        for (const engine::GameObject* child : object.Children()) walk(*child);
    };
    engine::SceneManager& scenes = engine::Scenes();
    std::vector<engine::Scene*> order = scenes.LoadedScenes();
    order.push_back(&scenes.KeepAcrossLoadsScene());
    for (const engine::Scene* scene : order)
        for (const engine::GameObject* root : scene->RootObjects())
            if (root->ActiveSelf()) walk(*root);
    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    // A file that could not be opened also ends up here, because writing to a failed stream leaves
    // it failed.
    if (!(stream << objects.dump(1) << '\n')) {
        error = "the file cannot be written";
        return false;
    }
    return true;
}
