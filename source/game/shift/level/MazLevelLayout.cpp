// The level's place in the window: its scale and position for the window's
// aspect ratio, then the bars and the corner widgets that follow the
// visible part of the level.

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/framework/Application.h"
#include "engine/framework/GameWindowAbstract.h"
#include "engine/io/ResourceManager.h"
#include "engine/math/Matrix3x3.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"
#include "source/cm/level/GameWindowSize.h"
#include "source/game/app/MazApp.h"
#include "source/game/challenges/ChallengeBar.h"
#include "source/game/products/Tray.h"
#include "source/game/profile/Player.h"
#include "source/game/shift/level/MazLevel.h"
#include "source/game/shift/level/MazLevelLayoutFit.h"
#include "source/scenes/GameScene.h"

namespace {

// Gap of the menu button and the mouse container from the visible edges.
constexpr float kEdgeGap = 10.0f;
// Where the star marks and their thresholds sit on the score bar.
constexpr float kStarIndicatorY = 20.0f;
constexpr float kStarScoreLabelY = -57.0f;
constexpr const char* kStarImage = "star1:gamescene";
// Gap of the continue button from the menu bar's right end.
constexpr float kContinueGap = 15.0f;
// Screen units from the screen's right and bottom edges.
constexpr float kSkipRight = 50.0f;
constexpr float kCornerBottom = 80.0f;

}  // namespace

void MazLevel::Layout() {
    const KX::Point_t<float> window = GameWindowUnitSize();
    const std::optional<LevelLayoutFit> fit = FitLevelToWindow(window.x, window.y);
    if (!fit) {
        ReportLayoutGapOnce(KX::utf8string("the window has no positive unit size; the level is not laid out"));
        return;
    }
    // A running zoom moves and scales the level itself; the view below is
    // still worked out so that the bars follow the window.
    if (!m_KeepScale) SetUniformScale(fit->scale);
    if (!m_KeepPosition) SetLocation(fit->offset.x, fit->offset.y);
    if (auto* scene = dynamic_cast<GameScene*>(KX::Application::GetMainActiveScene())) {
        if (KX::Sprite* backdrop = scene->GetBackdrop()) {
            backdrop->SetScale(GetScale());
            backdrop->SetLocation(GetX(), GetY());
        }
    }
    m_ViewOffset = fit->offset;
    m_VisibleSize = fit->visibleSize;
    m_ViewScale = fit->scale;
    m_ViewInverseScale = fit->inverseScale;
    LayoutHudBar();
    LayoutMenuBar();
    LayoutCornerWidgets();
    if (m_ChallengeBar) m_ChallengeBar->Layout();
}

void MazLevel::LayoutHudBar() {
    if (!m_GuiBar) return;
    const float vw = m_VisibleSize.x;
    const float vh = m_VisibleSize.y;
    // A level shifted left of the window (a narrow screen) keeps its bar on
    // the screen.
    m_GuiBar->SetY(vh);
    m_GuiBar->SetWidth(vw);
    m_GuiBar->SetX(vw * 0.5f - std::min(m_ViewOffset.x, 0.0f));
    isGuiAtSide = false;

    KX::Sprite* mouse = FindRequiredHudElement<KX::Sprite>("gui_mouse");
    Tray* tray = FindTrayOfCharacter(nullptr, true);
    KX::GameNode* right = FindRequiredHudElement<KX::GameNode>("rightContainer");
    KX::GameNode* menu = FindRequiredHudElement<KX::GameNode>("menu");
    KX::GameNode* mouseContainer = FindRequiredHudElement<KX::GameNode>("mouseContainer");
    KX::Sprite* clock = FindRequiredHudElement<KX::Sprite>("clock_frame_w");
    KX::Sprite* score = FindRequiredHudElement<KX::Sprite>("score_container");
    KX::Sprite* scoreBarContainer = FindRequiredHudElement<KX::Sprite>("scorebar_container");

    const float halfClock = clock ? clock->GetWidth() * 0.5f : 0.0f;
    if (right && clock && score) right->SetX(vw * 0.25f - score->GetWidth() * 0.5f + halfClock);
    if (menu) menu->SetX(kEdgeGap - vw * 0.5f);
    if (mouseContainer) {
        mouseContainer->SetX(vw * 0.5f - kEdgeGap);
        const Player* player = GetCurrentGamePlayer();
        if (player && IsCurrentChallengeShift(*player)) mouseContainer->SetVisible(false);
    }

    // The tray and the title share what the left half leaves free, in three
    // equal gaps.
    KX::Sprite* trayContainer = FindRequiredHudElement<KX::Sprite>("trayContainer");
    KX::GameNode* title = FindRequiredHudElement<KX::GameNode>("episode_container");
    if (trayContainer && title && menu && clock) {
        const float trayWidth = trayContainer->GetWidth();
        const float titleWidth = title->GetWidth();
        const float gap = std::max(vw * 0.5f - halfClock - menu->GetWidth() - trayWidth - titleWidth, 0.0f) / 3.0f;
        trayContainer->SetX(-(trayWidth + gap));
        title->SetX(-(titleWidth * 0.5f + trayWidth + 2.0f * gap));
    }

    if (scoreBarContainer && m_ScoreMarker) scoreBarContainer->AddChild(m_ScoreMarker.Get());
    const int thresholds[3] = {star1Score, star2Score, star3Score};
    for (int i = 0; i < 3; ++i) {
        if (!m_StarIndicators[i]) continue;
        const float position = GetScoreBarPosition(static_cast<float>(thresholds[i]), 0);
        m_StarIndicators[i]->SetLocation(position, kStarIndicatorY);
        if (m_StarScoreLabels[i]) m_StarScoreLabels[i]->SetLocation(position, kStarScoreLabelY);
    }
    KX::Application* app = GetApp();
    KX::ResourceManager* resources = app ? app->GetResourceManager().get() : nullptr;
    const std::shared_ptr<KX::Image> star = resources ? resources->GetImage(KX::utf8string(kStarImage)) : nullptr;
    for (const KX::SmartPtr<KX::Sprite>& indicator : m_StarIndicators) {
        if (indicator && star) indicator->SetImage(star);
    }

    if (tray) tray->SetSideLayout(false);
    if (mouse) mouse->SetVisible(false);
    if (m_ScoreBar) m_ScoreBar->SetVisible(true);
}

void MazLevel::LayoutMenuBar() {
    if (!m_MenuBar || !m_MenuBar->IsVisible()) return;
    const float vw = m_VisibleSize.x;
    m_MenuBar->SetY(m_VisibleSize.y);
    m_MenuBar->SetWidth(vw);
    m_MenuBar->SetX(vw * 0.5f - std::min(m_ViewOffset.x, 0.0f));

    auto* map = FindChild<KX::Button>(KX::utf8string("map"), true);
    auto* shop = FindChild<KX::Button>(KX::utf8string("shop"), true);
    auto* next = FindChild<KX::Button>(KX::utf8string("choice_continue"), true);
    auto* title = FindChild<KX::Label>(KX::utf8string("episode_choice_text"), true);
    if (!map || !shop || !next || !title) return;
    // The buttons keep the spacing the menu bar was designed with.
    const float step = std::fabs(shop->GetX() - next->GetX());
    next->SetX(m_MenuBar->GetWidth() * 0.5f - next->GetWidth() * 0.5f - kContinueGap);
    shop->SetX(next->GetX() - step);
    map->SetX(-(vw * 0.5f));
}

void MazLevel::LayoutCornerWidgets() {
    const KX::Pointf window = GameWindowUnitSize();
    const float scaleX = GetScaleX();
    if (!(window.x > 0.0f) || !(window.y > 0.0f) || scaleX == 0.0f) {
        ReportLayoutGapOnce(KX::utf8string("the corner widgets cannot be placed without a window and a level scale"));
        return;
    }
    KX::Matrix3x3 screenToLevel;
    GetScreenToLocalMatrix(screenToLevel);
    KX::Pointf topLeft(0.0f, 0.0f);
    KX::Pointf bottomRight(window.x, window.y);
    KX::Matrix3x3::TransformPoint(topLeft, screenToLevel);
    KX::Matrix3x3::TransformPoint(bottomRight, screenToLevel);
    const KX::AnchorPoint& anchor = GetAnchor();
    topLeft = KX::Pointf(topLeft.x + anchor.x, topLeft.y + anchor.y);
    bottomRight = KX::Pointf(bottomRight.x + anchor.x, bottomRight.y + anchor.y);
    // Screen units in level units: the widgets undo the level's scale.
    const float i = 1.0f / scaleX;

    for (const KX::SmartPtr<KX::Sprite>& skip : {m_SkipStoryButton, m_SkipMinigameButton}) {
        if (!skip) continue;
        skip->SetLocation(std::floor(bottomRight.x - kSkipRight * i), std::floor(bottomRight.y - kCornerBottom * i));
        skip->SetScaleX(m_SkipButtonScale.x * i);
        skip->SetScaleY(m_SkipButtonScale.y * i);
        if (auto* button = dynamic_cast<KX::Button*>(skip.Get())) button->SetDownScale(m_SkipButtonDownScale * i);
    }
    for (const KX::SmartPtr<KX::Sprite>& label : {m_ClickToContinue, m_ClickToContinueMinigame}) {
        if (!label) continue;
        label->SetLocation(std::floor((bottomRight.x - topLeft.x) * 0.5f + topLeft.x),
                           std::floor(bottomRight.y - kCornerBottom * i));
        label->SetUniformScale(i);
    }
}

void MazLevel::ReportLayoutGapOnce(const KX::utf8string& what) {
    for (const KX::utf8string& reported : m_ReportedLayoutGaps) {
        if (reported == what) return;
    }
    m_ReportedLayoutGaps.PushBack(what);
    KX_LOG_WARNING("Level '%s': %s", GetName().c_str(), what.c_str());
}
