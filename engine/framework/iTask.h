#pragma once

#include "engine/core/BaseObject.h"
#include "engine/core/utf8string.h"

namespace KX {

class TaskManager;

// Something the engine does once per frame: started once, right before its
// first update, then updated with the frame's step while it is enabled.
class iTask : public Interface {
public:
    explicit iTask(const utf8string& name);
    ~iTask() override;

    virtual void Start() {}
    virtual void Update(int elapsedMs) { (void)elapsedMs; }
    // Called when the manager removes the task through RemoveTask, or when the
    // manager is destroyed with the task still in its list.
    virtual void OnRemoved() {}
    virtual void SetEnabled(bool enabled) { m_enabled = enabled; }

    const utf8string& GetName() const { return m_name; }
    bool IsEnabled() const { return m_enabled; }

    // A task that sets this is dropped by its manager's next pass instead of
    // being updated (without an OnRemoved call).
    void SetRemovalFlag(bool remove) { m_removalFlag = remove; }
    bool GetRemovalFlag() const { return m_removalFlag; }

    TaskManager* GetManager() const { return m_manager; }
    void SetManager(TaskManager* manager) { m_manager = manager; }

    bool IsStarted() const { return m_started; }
    void SetStarted(bool started) { m_started = started; }

private:
    utf8string m_name;
    bool m_enabled = true;
    bool m_removalFlag = false;
    TaskManager* m_manager = nullptr;
    bool m_started = false;
};

}  // namespace KX
