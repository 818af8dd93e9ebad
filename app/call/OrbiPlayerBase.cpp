/*
 * Finds the one shared player and forwards its loaded and ended reports to two stored actions.
 * Both actions are swapped together under one lock, which each report also takes before it reads
 * its own.
 */
#include "call/OrbiPlayerBase.h"

#include "call/AndroidOrbiPlayer.h"
#include "call/DesktopOrbiPlayer.h"

#include "engine/platform/Platform.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"

namespace {
const engine::ComponentRegistration<OrbiPlayerBase> kRegistration("OrbiPlayerBase");
}  // namespace

// With a bridge to the device's Java runtime the device's player, else the desktop's.
OrbiPlayerBase* OrbiPlayerBase::Instance() {
    // Each step runs only while the handle is empty, so a player found in the scene wins over both
    // platform players.
    if (!singleton) singleton = engine::FindObjectOfType<OrbiPlayerBase>();
    if (!singleton && engine::Platform().java) singleton = &AndroidOrbiPlayer::Instance();
    if (!singleton) singleton = &DesktopOrbiPlayer::Instance();
    return singleton.Get();
}

void OrbiPlayerBase::SetAction(LoadedAction loadedAction, ResultAction resultAction) {
    std::lock_guard lock(actionsLock_);
    resultLoadedAction = std::move(loadedAction);
    this->resultAction = std::move(resultAction);
}

void OrbiPlayerBase::OnLoadedResult(const ResultOrbiLoadedEventArgs& args) {
    LoadedAction action;
    {
        // Held for the copy only: the action runs unlocked, so it may call SetAction without
        // deadlocking on this mutex.
        std::lock_guard lock(actionsLock_);
        action = resultLoadedAction;
    }
    if (action) action(args);
}

void OrbiPlayerBase::OnResult(const ResultOrbiEventArgs& args) {
    ResultAction action;
    {
        std::lock_guard lock(actionsLock_);
        action = resultAction;
    }
    if (action) action(args);
}
