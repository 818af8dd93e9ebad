/*
 * Keeps a view on the stack held by DalboVx from its opening until it closes. The stack holds game
 * objects, so the back key step takes the last one, looks up its BaseUI and calls Release() on it.
 */
#include "ui/BaseUI.h"

#include "core/DalboVx.h"

#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"

namespace {
const engine::ComponentRegistration<BaseUI> kBaseUI("BaseUI", [](auto& type) { type.Operation("Release", &BaseUI::Release); });
}  // namespace

// The first call answers true and later ones false, since nothing here clears the flag.
bool BaseUI::MarkRelease() {
    if (_wasRelease) return false;
    _wasRelease = true;
    return true;
}

void BaseUI::PushView() { DalboVx::Instance().AddViews(GetGameObject()); }

void BaseUI::CloseView(engine::GameObject* root) {
    // FindInstance() may give null; then only the removal is skipped and the object is still
    // destroyed.
    if (DalboVx* dalbo = DalboVx::FindInstance()) dalbo->RemoveView(GetGameObject());
    engine::Destroy(root ? root : &GetGameObject());
}

bool BaseUI::ReleaseTopView() {
    DalboVx* root = DalboVx::FindInstance();
    if (!root) return false;
    auto& views = root->GetViews();
    // Views destroyed without leaving the stack read as empty; they are dropped here.
    while (!views.empty() && !views.back()) views.pop_back();
    if (views.empty()) return false;
    engine::GameObject& top = *views.back();
    BaseUI* view = top.GetComponent<BaseUI>();
    if (!view) {
        engine::log::Warning("the open view \"{0}\" has no BaseUI and cannot close on the back key", top.Name());
        return false;
    }
    view->Release();
    return true;
}
