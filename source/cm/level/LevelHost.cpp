/*
 * Keeps the one host the level code talks to and gives the answers used when no game has installed
 * its own. GetLevelHost reads the shared slot behind InstalledHost, and SetLevelHost swaps its
 * content. The slot is refilled on each swap, so the reference can be taken without a null check.
 */
#include "source/cm/level/LevelHost.h"

#include "engine/framework/GameNode.h"
#include "engine/script/LuaObject.h"
#include "source/cm/objects/SpriteExt.h"

namespace {

std::shared_ptr<LevelHost>& InstalledHost() {
    // Built on the first call, so code running during static initialization already finds a host.
    static std::shared_ptr<LevelHost> host = std::make_shared<LevelHost>();
    return host;
}

}  // namespace

LevelHost::Place LevelHost::GetPlace() { return Place(); }

KX::utf8string LevelHost::GetUpgradeSelection(const KX::utf8string&) { return KX::utf8string(); }

int LevelHost::GetUpgradeStatus(const KX::utf8string&) { return 0; }

bool LevelHost::GetUpgradeChoice(const KX::utf8string&, UpgradeChoice&) { return false; }

int LevelHost::GetProgressCount(int, const KX::utf8string&) { return 0; }

void LevelHost::SetNeverShowHint(const KX::utf8string&) {}

KX::SmartPtr<KX::GameNode> LevelHost::CreateHints() { return nullptr; }

std::shared_ptr<KX::LuaObject> LevelHost::CreateOrder(const KX::LuaVar&) { return nullptr; }

KX::SmartPtr<SpriteExt> LevelHost::CreateOrderBalloon(KX::LuaObject&, int, int, bool) { return nullptr; }

KX::SmartPtr<SpriteExt> LevelHost::CreateImageBalloon(const KX::utf8string&) { return nullptr; }
void LevelHost::MarkStorySkipped() {}
bool LevelHost::TakeReturnToMap() { return false; }

LevelHost& GetLevelHost() { return *InstalledHost(); }

std::shared_ptr<LevelHost> SetLevelHost(std::shared_ptr<LevelHost> host) {
    // The move leaves the slot null until the next statement refills it.
    std::shared_ptr<LevelHost> previous = std::move(InstalledHost());
    InstalledHost() = host ? std::move(host) : std::make_shared<LevelHost>();
    return previous;
}
