#pragma once
// The scene loader's workhorse (internal to src/platform/scene): turns one parsed document into
// objects, expanding template instances, applying overrides, filling designer fields and
// resolving references once everything exists. Every mistake is collected in the LoadState it
// shares with the template loads it sets off; SceneLoader decides what a failure leaves behind.
#include "platform/core/Assets.h"
#include "platform/scene/DataError.h"
#include "platform/scene/SceneLoader.h"

#include <deque>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace zk {

class Component;
class GameObject;
class RefBase;
class Transform;
class World;
struct FieldInfo;
struct FieldType;
struct TypeInfo;

// What one load shares with the template loads it sets off.
struct LoadState {
    SceneLoader& loader;
    World& world;
    std::vector<DataIssue> issues;
    std::size_t objects = 0;
    bool overLimit = false;
    std::vector<std::string> newTemplates; // cache keys this load added, dropped if it fails

    void issue(const std::string& file, JsonPos pos, const std::string& path, std::string message);
    // Forgets the template objects this load cached (it failed: they may be half built).
    void dropNewTemplates();
};

class SceneBuilder {
public:
    SceneBuilder(LoadState& state, bool inert, bool checkRequired);

    // The roots of a scene document, in order (scene scope: references are paths from them).
    std::vector<GameObject*> buildScene(const SceneFile& scene);
    // The root of a template document, as template objects. `onRoot` runs as soon as the root
    // object exists, before its fields are filled, so a template may name itself.
    GameObject* buildTemplate(const SceneFile& tpl, const std::function<void(GameObject&)>& onRoot);

    static Template loadTemplateObject(LoadState& st, const std::string& relPath, const std::string& file,
                                       JsonPos pos, const std::string& path);
    static std::string templatePath(const Template& t);

    // Every object made without a parent, scene roots or not: what a failed build must undo.
    const std::vector<GameObject*>& madeRoots() const { return madeRoots_; }

private:
    struct Where {
        std::string file;
        JsonPos pos;
        std::string path;
    };
    struct Ctx {
        const SceneFile* file;
        int scope;             // 0: the scene (absolute paths); otherwise a template root
        const Where* site;     // the outermost template instance in the scene, if inside one
    };
    struct PendingRef {
        Component* owner;
        std::string rel; // where in the component: "level.marker", "targets[1]"
        RefBase* slot;
        const TypeInfo* component; // nullptr for an object reference
        int componentIndex;
        std::string refPath;
        int scope;
        Where where;
    };
    struct BuiltComponent {
        Component* component;
        Where where;
    };

    void issue(const Ctx& c, JsonPos pos, const std::string& path, std::string message);
    bool expect(const Ctx& c, const JsonValue& v, JsonValue::Kind kind, const std::string& path, const char* what);
    void checkKeys(const Ctx& c, const JsonValue& v, std::initializer_list<std::string_view> allowed,
                   const std::string& path);

    GameObject* newObject(const Ctx& c, const JsonValue& at, const std::string& path, std::string name,
                          Transform* parent);
    GameObject* buildEntry(const JsonValue& v, Transform* parent, const Ctx& c, const std::string& path);
    GameObject* buildObject(const JsonValue& v, Transform* parent, const Ctx& c, const std::string& path);
    GameObject* buildInstance(const JsonValue& v, Transform* parent, const Ctx& c, const std::string& path);
    void applyCommon(GameObject& o, const JsonValue& v, const Ctx& c, const std::string& path);
    void applyTransform(GameObject& o, const JsonValue& v, const Ctx& c, const std::string& path);
    void applyOverrides(GameObject& root, const JsonValue& v, const Ctx& c, const std::string& path,
                        const std::string& templatePath);
    void buildComponent(GameObject& o, const JsonValue& v, const Ctx& c, const std::string& path);
    void fillFields(Component& comp, const JsonValue& v, const Ctx& c, const std::string& path);
    // `rel` is where the value sits in `owner` ("levels[2].marker"), so a value written over
    // another (an override) can take the references still waiting inside the old one with it.
    void readValue(void* slot, const FieldType& t, const JsonValue& v, const Ctx& c, const std::string& path,
                   Component* owner, const std::string& rel);
    void readRecord(void* slot, const FieldType& t, const JsonValue& v, const Ctx& c, const std::string& path,
                    Component* owner, const std::string& rel);
    void readRef(RefBase* slot, const FieldType& t, const JsonValue& v, const Ctx& c, const std::string& path,
                 Component* owner, const std::string& rel);
    void dropRefs(const Component* owner, const std::string& rel);
    void resolveRefs();
    void checkRequired();
    void checkRequiredValue(const void* slot, const FieldInfo& f, const std::string& name, const GameObject& o,
                            const Where& where);

    LoadState& st_;
    bool inert_;
    bool checkRequired_;
    std::vector<GameObject*> roots_;
    std::vector<GameObject*> madeRoots_;
    std::vector<GameObject*> scopes_{nullptr};
    std::vector<std::string> stack_; // templates being expanded, outermost first
    std::vector<PendingRef> refs_;
    std::set<const Component*> ownersWithRefs_; // spares dropRefs a scan
    std::vector<BuiltComponent> built_;
    std::deque<Where> sites_;
    std::function<void(GameObject&)> onFirstObject_;
    bool madeFirst_ = false;
};

} // namespace zk
