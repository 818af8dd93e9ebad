/*
 * Climbs from any object to its topmost parent, so the whole tree survives scene loads.
 */
#include "assets/AssetHandOver.h"

#include "engine/scene/SceneManager.h"

namespace KrAssetBundle {

void KeepAcrossScenes(engine::GameObject* object) {
    if (!object) return;
    while (object->Parent()) object = object->Parent();
    engine::DontDestroyOnLoad(*object);
}

}  // namespace KrAssetBundle
