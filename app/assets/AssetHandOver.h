#pragma once
// The last step of every load: what the bundle (or the resources folder) gave becomes what the
// caller receives. A template asked for as a GameObject is instantiated (a root of the active
// scene), and kept across scene loads when asked; other assets are shared objects that nobody
// changes, so they are handed over as loaded.
#include "assets/AssetTraits.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

#include <type_traits>

namespace KrAssetBundle {

// Marks the root of `object`'s tree to survive scene loads; nothing for null.
void KeepAcrossScenes(engine::GameObject* object);

template <class T>
Result<T> HandOver(const Loaded<T>& loaded, bool creative, bool keepAcrossScenes) {
    if constexpr (std::is_same_v<T, engine::GameObject>) {
        if (!loaded) return nullptr;
        if (!creative) {
            engine::log::Error("the template \"{0}\" is handed over only as an instance; load it as a Template kind",
                               loaded->Name());
            return nullptr;
        }
        engine::TemplateResult<engine::GameObject> instance = loaded->Instantiate(nullptr);
        if (!instance) return nullptr;
        if (keepAcrossScenes) KeepAcrossScenes(instance.Value());
        return instance.Value();
    } else {
        return loaded;
    }
}

}  // namespace KrAssetBundle
