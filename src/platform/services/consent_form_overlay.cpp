/*
 * Builds a consent card over a dimmed screen and turns one choice on it into one callback. build()
 * lays both objects out hidden, and present() stores the callback and reveals them. A button press
 * and the timed routine both end in answer(), which hides the form and hands the choice on.
 */
#include "platform/services/consent_form_overlay.h"

#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/services/overlay_builder.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace cl {

namespace {
const Vec4 kCard{0.97f, 0.97f, 0.98f, 1.0f};
const Vec4 kFormInk{0.12f, 0.13f, 0.16f, 1.0f};
const Vec4 kAccept{0.16f, 0.55f, 0.3f, 1.0f};
const Vec4 kReject{0.42f, 0.45f, 0.5f, 1.0f};
}  // namespace

ConsentFormOverlay& ConsentFormOverlay::of(Engine& engine) {
  return OverlayBuilder::overlay<ConsentFormOverlay>(engine, "ConsentForm", kSortOrder);
}

void ConsentFormOverlay::build() {
  SceneObject& dim = OverlayBuilder::box(object(), "Dim", OverlayPlace::fill(),
                                         Vec4(0.0f, 0.0f, 0.0f, 0.62f), false);
  SceneObject& card = OverlayBuilder::box(
      object(), "Card", {Vec2(0.5f), Vec2(0.5f), Vec2(0.0f), Vec2(760.0f, 440.0f)}, kCard);
  OverlayBuilder::label(
      card, "Title", "Your privacy matters", 40,
      {Vec2(0.0f, 1.0f), Vec2(1.0f, 1.0f), Vec2(0.0f, -62.0f), Vec2(-60.0f, 60.0f)}, kFormInk,
      true);
  Text& body = OverlayBuilder::label(
      card, "Message",
      "Coachline and its advertising partners would like to use data from this device, such as "
      "its advertising identifier, to show you advertisements that suit you and to measure how "
      "they do. Do you agree?",
      24, {Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f), Vec2(0.0f, 20.0f), Vec2(-80.0f, -200.0f)}, kFormInk);
  body.alignment = TextAlignment::MiddleLeft;
  // The listeners hold a Ref and test it, so a press that comes after the overlay has gone does
  // nothing.
  Ref<ConsentFormOverlay> self(this);
  OverlayBuilder::button(
      card, "Reject", "Reject",
      {Vec2(0.5f, 0.0f), Vec2(0.5f, 0.0f), Vec2(-150.0f, 70.0f), Vec2(250.0f, 76.0f)}, kReject)
      .onClick.addListener([self] {
        if (ConsentFormOverlay* form = self.get()) form->answer(false);
      });
  OverlayBuilder::button(
      card, "Accept", "Accept",
      {Vec2(0.5f, 0.0f), Vec2(0.5f, 0.0f), Vec2(150.0f, 70.0f), Vec2(250.0f, 76.0f)}, kAccept)
      .onClick.addListener([self] {
        if (ConsentFormOverlay* form = self.get()) form->answer(true);
      });
  dim.setActive(false);
  card.setActive(false);
  dim_ = Ref<SceneObject>(&dim);
  card_ = Ref<SceneObject>(&card);
}

void ConsentFormOverlay::present(std::optional<bool> automatic,
                                 std::function<void(bool accepted)> answered) {
  // This replaces a callback still waiting for its answer without calling it, so callers must not
  // present twice at once; ConsentInformation keeps to that with formShowing_.
  answered_ = std::move(answered);
  if (SceneObject* dim = dim_.get()) dim->setActive(true);
  if (SceneObject* card = card_.get()) card->setActive(true);
  // A timer left from an earlier presentation would otherwise answer this new question.
  stopAllRoutines();
  if (automatic) startRoutine(answerAfterAMoment(*automatic));
}

bool ConsentFormOverlay::showing() const {
  SceneObject* card = card_.get();
  return card && card->activeSelf();
}

void ConsentFormOverlay::answer(bool accepted) {
  if (!answered_) return;  // answered already: a second press changes nothing
  // The callback is taken out and the form hidden before the call, so the callback may present the
  // form again without its new callback being cleared here. A moved-from std::function has no
  // specified content, hence the explicit nullptr.
  auto answered = std::move(answered_);
  answered_ = nullptr;
  stopAllRoutines();
  if (SceneObject* dim = dim_.get()) dim->setActive(false);
  if (SceneObject* card = card_.get()) card->setActive(false);
  answered(accepted);
}

Routine ConsentFormOverlay::answerAfterAMoment(bool accepted) {
  // A press during the wait stops this routine through answer(), so the timer does not answer as
  // well.
  co_await waitRealSeconds(kAutomaticAnswerSeconds);
  answer(accepted);
}

}  // namespace cl
