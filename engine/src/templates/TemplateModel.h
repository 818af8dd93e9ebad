#pragma once
// A parsed template: its objects in depth-first order (the root first), each with its layout,
// components and field values. Object references are node indices, resolved to handles when
// an instance is built. Engine sources only.
#include "engine/anim/AnimatorDefinition.h"
#include "engine/reflect/FieldValue.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

struct TemplateField;

struct TemplateValue {
    enum class Kind { Plain, Object, List, Record };
    Kind kind = Kind::Plain;
    FieldValue plain;                                            // Plain
    int node = -1;                                               // Object: the target, -1 for none
    std::vector<TemplateValue> items;                            // List
    std::vector<TemplateField> members;                          // Record
};

struct TemplateField {
    std::string name;
    TemplateValue value;
};

struct TemplateComponent {
    const TypeInfo* type = nullptr;
    bool enabled = true;
    std::vector<TemplateField> fields;
};

struct TransformLayout {
    std::optional<Vector3> position, euler, scale;
};

struct RectLayout {
    std::optional<Vector2> anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta, offsetMin, offsetMax;
    std::optional<Vector3> rotation, scale;
};

struct TemplateNode {
    std::string name;
    std::optional<std::string> tag;
    bool active = true;
    int parent = -1;
    std::vector<int> children;
    std::string path;  // from the root, the root's name first: how messages name the object
    TransformKind kind = TransformKind::Transform;
    TransformLayout transform;
    RectLayout rect;
    std::vector<TemplateComponent> components;
    std::shared_ptr<const AnimatorDefinition> animator;  // none when the object has no animator
    bool animatorEnabled = true;
};

class Template {
public:
    std::string name;            // e.g. "UI/Popup/PopupCommon"
    std::filesystem::path file;  // where it was read from
    std::vector<TemplateNode> nodes;
};

// Parses and checks a template; nullptr with `error` (naming the object, and the component and
// field where there is one) when it is malformed. `error` does not name the file.
std::unique_ptr<Template> ParseTemplate(std::string_view text, std::string_view name, std::string& error);

// Builds an instance (see Templates::Instantiate); on failure nothing of it is left and `error`
// names the object, component and field.
GameObject* BuildInstance(const Template& source, GameObject* parent, ParentMode mode, std::string& error);

}  // namespace engine
