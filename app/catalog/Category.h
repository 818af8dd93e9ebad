#pragma once
// One category of the running catalogue, on its kept record: what the main screen lists and
// remembers about it. Made by CharacterManager at each rebuild. Main thread only.
#include "catalog/CategoryData.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"

#include <memory>
#include <string>
#include <string_view>

class Category {
public:
    Category() = default;
    explicit Category(std::shared_ptr<VxNetwork::CategoryData> categoryData) : _categoryData(std::move(categoryData)) {}

    void SetData(std::shared_ptr<VxNetwork::CategoryData> categoryData) { _categoryData = std::move(categoryData); }
    const VxNetwork::CategoryData* Data() const { return _categoryData.get(); }

    // From the record; empty (None) without one.
    const std::string& Id() const;
    const std::string& Name() const;
    VxNetwork::CategoryType Type() const;
    // The cache file of the category's image; empty without a record or a usable address.
    std::string ThumbFilePath() const;
    // The image address.
    const std::string& ThumbFileSubUrl() const;
    // True without a record or while the record needs its thumbnail.
    bool NeedDownloadThumbnail() const;
    bool Contains(std::string_view characterId) const;

    // The category's entry on the main screen.
    engine::GameObject* ItemUI() const { return _itemUI.Get(); }
    void SetItemUI(engine::GameObject* itemUI) { _itemUI = itemUI; }
    // Set by the main screen while the whole category downloads.
    bool IsDownloading() const { return _isDownloading; }
    void SetIsDownloading(bool isDownloading) { _isDownloading = isDownloading; }

private:
    engine::Handle<engine::GameObject> _itemUI;
    bool _isDownloading = false;
    std::shared_ptr<VxNetwork::CategoryData> _categoryData;
};
