#include "EngineScriptTarget.h"

#include "engine/core/Engine.h"
#include "engine/render/ReferenceLayout.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"

#include <algorithm>

std::optional<engine::Rect> ScreenRectOf(const engine::GameObject& object) {
    const engine::RectTransform* transform = object.GetRectTransform();
    if (!transform) return std::nullopt;
    const engine::Rect rect = transform->GetRect();
    float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (const engine::Vector2 local : {rect.Min(), engine::Vector2{rect.x, rect.y + rect.height}, rect.Max(),
                                        engine::Vector2{rect.x + rect.width, rect.y}}) {
        const engine::Vector3 world = transform->TransformPoint({local.x, local.y, 0});
        minX = std::min(minX, world.x), maxX = std::max(maxX, world.x);
        minY = std::min(minY, world.y), maxY = std::max(maxY, world.y);
    }
    return engine::Rect{minX, engine::CurrentReferenceLayout().y - maxY, maxX - minX, maxY - minY};
}

std::optional<engine::Vector2> EngineScriptTarget::Locate(const std::string& path, std::string& error) {
    const engine::GameObject* object = engine::GameObject::Find(path);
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

void EngineScriptTarget::PointerDown(engine::Vector2 position) { engine_.GetInputFeed().PointerDown(0, position); }
void EngineScriptTarget::PointerUp(engine::Vector2 position) { engine_.GetInputFeed().PointerUp(0, position); }
void EngineScriptTarget::Back() { engine_.GetInputFeed().PressKey(engine::Key::Escape); }
void EngineScriptTarget::Quit() { engine_.RequestQuit(); }
