/*
 * Gives iTask its constructor, which stores the name, and its destructor.
 */
#include "engine/framework/iTask.h"

namespace KX {

iTask::iTask(const utf8string& name) : m_name(name) {}

iTask::~iTask() = default;

}  // namespace KX
