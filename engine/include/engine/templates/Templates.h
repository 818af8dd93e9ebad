#pragma once
// The library of object templates in a resources folder: JSON files describing an object tree
// with its layout, components, field values, event bindings and animators (the format is in
// resources/templates/README.md). A template's name is its path below the folder without the
// ".json" extension, e.g. "UI/Popup/PopupCommon".
//
// Load parses and checks a template once and keeps it. Instantiate builds a new tree from it
// inside a ConstructionScope, so Awake and OnEnable see the whole tree with every field set;
// each instance's references point into its own tree. Failures are answered as values whose
// message names the template file and the object (and component and field), and are logged.
// Main thread only.
#include "engine/scene/GameObject.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

class Template;

// A result or the message of what went wrong.
template <class T>
class TemplateResult {
public:
    static TemplateResult Success(T& value) { return TemplateResult(&value, {}); }
    static TemplateResult Failure(std::string error) { return TemplateResult(nullptr, std::move(error)); }

    explicit operator bool() const { return value_ != nullptr; }
    T* Value() const { return value_; }
    T* operator->() const { return value_; }
    T& operator*() const { return *value_; }
    const std::string& Error() const { return error_; }

private:
    TemplateResult(T* value, std::string error) : value_(value), error_(std::move(error)) {}
    T* value_;
    std::string error_;
};

class Templates {
public:
    explicit Templates(std::filesystem::path folder);
    ~Templates();
    Templates(const Templates&) = delete;
    Templates& operator=(const Templates&) = delete;

    const std::filesystem::path& Folder() const { return folder_; }

    // The parsed template (read on the first call, then kept). A failed load is not kept: the
    // next call reads the file again. A name that leaves the folder (absolute, "..", "\") fails.
    TemplateResult<const Template> Load(std::string_view name);

    // A new instance of the template: its root goes under `parent` (nullptr: a root of the
    // active scene). KeepLocal keeps the template's layout relative to the parent; KeepWorld
    // takes the template's root layout as world values.
    TemplateResult<GameObject> Instantiate(std::string_view name, GameObject* parent = nullptr,
                                           ParentMode mode = ParentMode::KeepLocal);
    TemplateResult<GameObject> Instantiate(const Template& loaded, GameObject* parent = nullptr,
                                           ParentMode mode = ParentMode::KeepLocal);

private:
    std::filesystem::path folder_;
    std::map<std::string, std::unique_ptr<Template>, std::less<>> loaded_;
};

}  // namespace engine
