// Building an instance of a parsed template: objects first, then components, then field values
// (which may refer to any object or component of the instance), then the placement under the
// parent. All of it inside one ConstructionScope.
#include "TemplateModel.h"

#include "engine/anim/Animator.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Transform.h"

namespace engine {
namespace {

// Sets just the values the template gives; an absent one keeps what the new object already has.
// The object's own transform decides which of the node's two layouts is read.
void ApplyLayout(const TemplateNode& node, GameObject& object) {
    Transform& transform = object.GetTransform();
    if (RectTransform* rect = object.GetRectTransform()) {
        const RectLayout& layout = node.rect;
        if (layout.anchorMin) rect->SetAnchorMin(*layout.anchorMin);
        if (layout.anchorMax) rect->SetAnchorMax(*layout.anchorMax);
        if (layout.pivot) rect->SetPivot(*layout.pivot);
        if (layout.sizeDelta) rect->SetSizeDelta(*layout.sizeDelta);
        // ParseRect refuses a layout that mixes these two values with the offsets below, so the
        // calls here do not compete with the offset calls.
        if (layout.anchoredPosition) rect->SetAnchoredPosition(*layout.anchoredPosition);
        if (layout.offsetMin) rect->SetOffsetMin(*layout.offsetMin);
        if (layout.offsetMax) rect->SetOffsetMax(*layout.offsetMax);
        if (layout.rotation) rect->SetLocalEulerAngles(*layout.rotation);
        if (layout.scale) rect->SetLocalScale(*layout.scale);
        return;
    }
    const TransformLayout& layout = node.transform;
    if (layout.position) transform.SetLocalPosition(*layout.position);
    if (layout.euler) transform.SetLocalEulerAngles(*layout.euler);
    if (layout.scale) transform.SetLocalScale(*layout.scale);
}

// Turns node indices into handles, going down through lists and records. `objects` must already be
// filled for the whole template, since a value may refer to a node that comes later than its own.
FieldValue Resolve(const TemplateValue& value, const std::vector<GameObject*>& objects) {
    switch (value.kind) {
        case TemplateValue::Kind::Plain: return value.plain;
        case TemplateValue::Kind::Object:
            // Index -1 is a deliberate empty reference and must not reach the vector lookup.
            return ObjectRef{value.node >= 0 ? Handle<GameObject>(objects[value.node]) : Handle<GameObject>()};
        case TemplateValue::Kind::List: {
            FieldList list;
            for (const TemplateValue& item : value.items) list.push_back(Resolve(item, objects));
            return list;
        }
        case TemplateValue::Kind::Record: {
            FieldRecord record;
            for (const auto& [name, member] : value.members) record.push_back({name, Resolve(member, objects)});
            return record;
        }
    }
    return {};
}

}  // namespace

// Expects at least one node, which ParseTemplate provides by adding the root first.
GameObject* BuildInstance(const Template& source, GameObject* parent, ParentMode mode, std::string& error) {
    ConstructionScope scope;
    const std::vector<TemplateNode>& nodes = source.nodes;
    std::vector<GameObject*> objects(nodes.size());
    std::vector<std::vector<Component*>> components(nodes.size());

    const TemplateNode& rootNode = nodes.front();
    // The root is created in the parent's scene but not yet attached, so a failure further down
    // leaves the parent's children as they were.
    GameObject& root = parent ? GameObject::Create(rootNode.name, parent->GetScene(), rootNode.kind)
                              : GameObject::Create(rootNode.name, rootNode.kind);
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const TemplateNode& node = nodes[i];
        // Depth-first order puts a parent before its children, so `objects[node.parent]` is set by
        // now. For nodes with parents -1, 0, 1, 0, the last one reads objects[0].
        GameObject& object = i == 0 ? root : objects[node.parent]->CreateChild(node.name, node.kind);
        objects[i] = &object;
        if (node.tag) object.SetTag(*node.tag);
        ApplyLayout(node, object);
        // The root is left out here because its inactive state is applied at the end, after it has
        // been placed under the parent.
        if (i > 0 && !node.active) object.SetActive(false);
        for (const TemplateComponent& entry : node.components) {
            Component& component = object.AddComponent(entry.type->Create());
            if (!entry.enabled) component.SetEnabled(false);
            components[i].push_back(&component);
        }
        if (node.animator) {
            // The animator is not recorded in `components`, which has to match the node's
            // component list index by index for the field loop below.
            auto& animator = object.AddComponent<Animator>();
            animator.SetDefinition(node.animator);
            if (!node.animatorEnabled) animator.SetEnabled(false);
        }
    }

    // Fields wait for a second loop because a reference in the first object may point to the last
    // one.
    for (std::size_t i = 0; i < nodes.size(); ++i)
        for (std::size_t c = 0; c < nodes[i].components.size(); ++c) {
            const TemplateComponent& entry = nodes[i].components[c];
            for (const TemplateField& field : entry.fields) {
                std::string failure;
                if (entry.type->SetField(*components[i][c], field.name, Resolve(field.value, objects), failure))
                    continue;
                error = "object \"" + nodes[i].path + "\": " + failure;  // names the type and the field
                // Destroying the root is enough to clean up, as the other objects were created
                // below it.
                DestroyImmediate(&root);
                return nullptr;
            }
        }

    // Attaching comes after the last step that can fail.
    if (parent) root.SetParent(parent, mode);
    if (!rootNode.active) root.SetActive(false);
    return &root;
}

}  // namespace engine
