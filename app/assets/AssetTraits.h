#pragma once
// What a typed load asks the engine for and hands back. T is one of the engine's asset object
// types (TemplateAsset, Texture, AudioClip, TextAsset, const BundleManifest), engine::Asset for
// any asset, or engine::GameObject for an instance of a template.
//   Loaded  what an open bundle (or the resources folder) gives for T
//   Result  what a caller of the asset manager receives: a scene object for GameObject (the
//           template instantiated), the shared asset object otherwise
#include "engine/assets/Asset.h"
#include "engine/assets/BundleManifest.h"
#include "engine/assets/TemplateAsset.h"
#include "engine/assets/TextAsset.h"
#include "engine/audio/AudioClip.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"

#include <memory>
#include <type_traits>

namespace KrAssetBundle {

template <class T>
struct AssetTraits {
    static_assert(std::is_same_v<T, engine::TemplateAsset> || std::is_same_v<T, engine::Texture> ||
                      std::is_same_v<T, engine::AudioClip> || std::is_same_v<T, engine::TextAsset> ||
                      std::is_same_v<T, const engine::BundleManifest>,
                  "an asset load asks for an engine asset type, engine::Asset or engine::GameObject");
    using Loaded = std::shared_ptr<T>;
    using Result = std::shared_ptr<T>;
    static constexpr engine::AssetType kType = std::is_same_v<T, engine::TemplateAsset> ? engine::AssetType::Template
                                               : std::is_same_v<T, engine::Texture>     ? engine::AssetType::Texture
                                               : std::is_same_v<T, engine::AudioClip>   ? engine::AssetType::AudioClip
                                               : std::is_same_v<T, engine::TextAsset>   ? engine::AssetType::Text
                                                                                        : engine::AssetType::Manifest;
    static Loaded From(const engine::Asset& asset) { return asset.As<T>(); }
};

template <>
struct AssetTraits<engine::Asset> {
    using Loaded = engine::Asset;
    using Result = engine::Asset;
    static constexpr engine::AssetType kType = engine::AssetType::Any;
    static Loaded From(const engine::Asset& asset) { return asset; }
};

template <>
struct AssetTraits<engine::GameObject> {
    using Loaded = std::shared_ptr<engine::TemplateAsset>;
    using Result = engine::GameObject*;
    static constexpr engine::AssetType kType = engine::AssetType::Template;
    static Loaded From(const engine::Asset& asset) { return asset.As<engine::TemplateAsset>(); }
};

template <class T>
using Loaded = typename AssetTraits<T>::Loaded;
template <class T>
using Result = typename AssetTraits<T>::Result;

}  // namespace KrAssetBundle
