/*
 * Plays the clips of an AnimatorController on the object and its children. Binding has two stages:
 * prepare takes over states and parameters, and capture finds the animated transforms and records
 * their rest pose. Each advance then takes at most one transition, moves the state's time on,
 * writes the pose and fires the events passed. Public operations call these stages themselves, so
 * they work before the first frame and after the controller is exchanged.
 */
#include "platform/anim/animator.h"

#include <charconv>

#include <algorithm>
#include <cmath>

#include "platform/anim/animation_system.h"
#include "platform/engine/engine.h"
#include "platform/engine/reflection.h"

namespace cl {

void Animator::reflect(TypeBuilder<Animator>& t) {
  t.field("controller", &Animator::controller)
      .field("unscaledTime", &Animator::unscaledTime)
      .method("play", &Animator::play)
      .method("rebind", &Animator::rebind)
      .method("currentState", &Animator::currentState)
      .method("stateTime", &Animator::stateTime);
}

std::string Animator::where() const {
  std::string w = "Animator " + object().path();
  if (controller) w += " (" + controller->file() + ")";
  return w;
}

void Animator::onEnable() {
  if (auto* system = engine().subsystem<AnimationSystem>())
    system->add(*this);
  else
    log().error(where() + ": animation is not installed; the animator stands still");
}

void Animator::onDisable() {
  if (auto* system = engine().subsystem<AnimationSystem>()) system->remove(*this);
}

// Records the rest pose at the start, before a clip of this animator has written to the
// transforms.
void Animator::onStart() {
  capture();
}

void Animator::setController(AssetRef<AnimatorController> c) {
  controller = std::move(c);
  prepare();
}

// Binds the current controller and drops everything that belonged to the previous one. It returns
// at once when nothing changed, so each entry point can call it, which also catches a controller
// assigned directly to the field.
void Animator::prepare() {
  if (controller == bound_) return;
  bound_ = controller;
  // Clearing posed_ makes the next capture search the transforms again for the new controller.
  posed_ = {};
  targets_.clear();
  stateTracks_.clear();
  reportedNames_.clear();
  state_ = -1;
  stateTime_ = 0.0;
  if (!bound_) return;
  const AnimatorController& c = *bound_;
  for (const std::string& p : c.problems()) log().error(where() + ": " + p);
  params_ = c.parameters();
  eventBase_.clear();
  std::size_t events = 0;
  for (const AnimationClip& clip : c.clips()) {
    // Numbers the events of all clips in one sequence. Clips with 2, 0 and 3 events get the bases
    // 0, 2 and 2, and reportedEvents_ gets 5 flags.
    eventBase_.push_back(events);
    events += clip.events.size();
  }
  reportedEvents_.assign(events, 0);
  enterState(c.defaultState());
}

void Animator::capture() {
  prepare();
  if (!bound_ || posed_ == bound_) return;
  posed_ = bound_;
  const AnimatorController& c = *bound_;
  targets_.clear();
  stateTracks_.assign(c.clips().size(), {});
  for (std::size_t ci = 0; ci < c.clips().size(); ++ci) {
    for (const AnimationTrack& track : c.clips()[ci].tracks) {
      // Tracks with the same path share one target, so the rest pose is read once per object. A
      // path that finds nothing also keeps its entry, so its error is logged once and not for each
      // track.
      auto found = std::find_if(targets_.begin(), targets_.end(),
                                [&](const Target& t) { return t.path == track.path; });
      int index;
      if (found != targets_.end()) {
        index = static_cast<int>(found - targets_.begin());
      } else {
        Target t;
        t.path = track.path;
        Transform* tr = track.path.empty() ? &transform() : transform().find(track.path);
        if (tr) {
          t.transform = TransformRef(tr);
          t.position = tr->localPosition();
          t.rotation = tr->localRotation();
          t.scale = tr->localScale();
          t.active = tr->object().activeSelf();
        } else {
          log().error(where() + ": track path \"" + track.path + "\" of clip \"" +
                      c.clips()[ci].name + "\" finds nothing; the track is skipped");
        }
        targets_.push_back(std::move(t));
        index = static_cast<int>(targets_.size() - 1);
      }
      // The stored pointer leads into the controller's own clips, so these lists must not outlive
      // the binding; prepare clears them when the controller changes.
      if (targets_[index].transform) stateTracks_[ci].push_back({&track, index});
    }
  }
}

void Animator::enterState(int state) {
  state_ = state;
  stateTime_ = 0.0;
  entered_ = true;
  // The counter rises even when the same state is entered again, which lets fireEvents notice a
  // restart that the state index would not show.
  ++epoch_;
}

bool Animator::reportOnce(const std::string& key) {
  if (std::find(reportedNames_.begin(), reportedNames_.end(), key) != reportedNames_.end())
    return false;
  reportedNames_.push_back(key);
  return true;
}

void Animator::setBool(std::string_view name, bool value) {
  prepare();
  for (auto& [n, v] : params_)
    if (n == name) {
      v = value;
      return;
    }
  // An unknown name is logged once per controller, so a caller that sets it every frame does not
  // flood the log.
  if (reportOnce("param:" + std::string(name)))
    log().error(where() + ": no parameter \"" + std::string(name) + "\"");
}

// Reads only what is already bound, so it gives false for unknown names and before the first
// prepare.
bool Animator::getBool(std::string_view name) const {
  for (const auto& [n, v] : params_)
    if (n == name) return v;
  return false;
}

void Animator::play(const std::string& state) {
  prepare();
  if (!bound_) {
    log().error(where() + ": no controller to play state \"" + state + "\"");
    return;
  }
  int i = bound_->findState(state);
  if (i < 0) {
    log().error(where() + ": no state \"" + state + "\"");
    return;
  }
  enterState(i);
}

void Animator::rebind() {
  // Capturing first ensures there is a rest pose to return to. Parameters go back to their
  // defaults too, and the default state's clip is not applied until the next advance.
  capture();
  if (!bound_) return;
  for (const Target& t : targets_) {
    Transform* tr = t.transform.get();
    if (!tr) continue;
    tr->setLocalPosition(t.position);
    tr->setLocalRotation(t.rotation);
    tr->setLocalScale(t.scale);
    tr->object().setActive(t.active);
  }
  params_ = bound_->parameters();
  enterState(bound_->defaultState());
}

std::string Animator::currentState() const {
  if (!bound_ || state_ < 0) return {};
  return bound_->states()[state_].name;
}

bool Animator::transitionFits(const AnimatorTransition& t) const {
  // A negative from means any state. Such a transition is refused when its goal is already the
  // current state, since it would otherwise restart that state on every frame while its conditions
  // hold.
  if (t.from < 0 ? t.to == state_ : t.from != state_) return false;
  for (const auto& cond : t.conditions)
    if (getBool(cond.parameter) != cond.value) return false;
  if (t.exitTime) {
    const AnimationClip* clip = bound_->clipOf(state_);
    // The exit time is the full clip length, with a small tolerance for rounding. A state without
    // a clip counts as length 0, and the entered_ check below still makes it last for one advance.
    if (stateTime_ + 1e-6 < (clip ? clip->duration : 0.0f)) return false;
    if (entered_) return false;  // the state has not played at all yet
  }
  return true;
}

void Animator::advance(float dt) {
  capture();
  // Written as a negated comparison so that a NaN is refused along with zero and negative steps.
  if (!bound_ || state_ < 0 || !(dt > 0.0f)) return;
  // The first fitting transition in the controller's order wins, and the break limits a frame to
  // one change of state.
  for (const AnimatorTransition& t : bound_->transitions())
    if (transitionFits(t)) {
      enterState(t.to);
      break;
    }
  double from = stateTime_;
  bool start = entered_;
  entered_ = false;
  // Time and pose are updated before the events fire, so handlers see the new pose, and a state
  // they start with play is not overwritten here.
  stateTime_ += dt;
  applyPose();
  fireEvents(from, stateTime_, start);
}

void Animator::applyPose() {
  const AnimatorController& c = *bound_;
  int clipIndex = c.states()[state_].clip;
  if (clipIndex < 0 || clipIndex >= static_cast<int>(stateTracks_.size())) return;
  float t = c.clips()[clipIndex].localTime(stateTime_);
  for (const BoundTrack& bt : stateTracks_[clipIndex]) {
    Transform* tr = targets_[bt.target].transform.get();
    if (!tr) continue;
    Vec3 v = bt.track->sample(t);
    switch (bt.track->property) {
      case TrackProperty::Position:
        tr->setLocalPosition(v);
        break;
      case TrackProperty::Rotation:
        tr->setLocalEulerAngles(v);
        break;
      case TrackProperty::Scale:
        tr->setLocalScale(v);
        break;
      case TrackProperty::Active:
        // The flag arrives as a number, 0 or 1, and is split at one half.
        tr->object().setActive(v.x > 0.5f);
        break;
    }
  }
}

void Animator::fireEvents(double from, double to, bool includeStart) {
  const AnimatorController& c = *bound_;
  int clipIndex = c.states()[state_].clip;
  if (clipIndex < 0) return;
  const AnimationClip& clip = c.clips()[clipIndex];
  if (clip.events.empty()) return;
  // The span excludes its start and includes its end, so an event exactly on a frame boundary
  // fires in one frame and not in two. Only the first advance of a state includes the start, which
  // lets an event at time 0 fire.
  auto crosses = [&](double t) { return (t > from || (includeStart && t >= from)) && t <= to; };
  const std::uint64_t epoch = epoch_;
  const double d = clip.duration;
  // A looping clip fires each event once per loop crossed; a long hitch fires a bounded number.
  std::int64_t first = 0, last = 0;
  if (clip.loops()) {
    // Begins one loop early, which is harmless because crosses filters each event. For a clip of 1
    // s with an event at 0.25, a step from 0.9 to 1.3 tests 0.25 and 1.25, and only 1.25 fires.
    // The limit below leaves at most 65 loops to visit.
    first = static_cast<std::int64_t>(std::floor(from / d)) - 1;
    last = static_cast<std::int64_t>(std::floor(to / d));
    first = std::max(first, last - 64);
  }
  for (std::int64_t k = std::max<std::int64_t>(first, 0); k <= last; ++k) {
    for (std::size_t i = 0; i < clip.events.size(); ++i) {
      const AnimationEventDef& ev = clip.events[i];
      if (!crosses(static_cast<double>(k) * d + ev.time)) continue;
      fireEvent(eventBase_[clipIndex] + i, ev);
      // A handler that jumped states or switched this animator off ends the old state's events.
      if (epoch_ != epoch || !isActiveAndEnabled() || bound_ != controller) return;
    }
  }
}

// Calls the operation on each behaviour of the object that has it. One acceptance is enough for
// success; otherwise the failure is logged once per event until another controller is bound.
void Animator::fireEvent(std::size_t index, const AnimationEventDef& ev) {
  int receivers = 0, accepted = 0;
  std::string failure;
  auto components = object().components();  // handlers may add or remove components
  for (const auto& comp : components) {
    auto* b = dynamic_cast<Behaviour*>(comp.get());
    if (!b || b->destroyRequested() || !b->type().findMethod(ev.operation)) continue;
    ++receivers;
    std::string error;
    if (callOperation(*b, ev.operation, ev.arg, nullptr, &error))
      ++accepted;
    else
      failure = error;
  }
  // A behaviour whose operation of that name takes another argument is not the receiver.
  if (accepted > 0) return;
  if (index < reportedEvents_.size()) {
    if (reportedEvents_[index]) return;
    reportedEvents_[index] = 1;
  }
  // One byte of the buffer is held back for the terminator, as to_chars does not write one.
  char at[32];
  *std::to_chars(at, at + sizeof at - 1, ev.time).ptr = '\0';  // never the locale's comma
  std::string clipName = bound_->clipOf(state_) ? bound_->clipOf(state_)->name : std::string();
  if (receivers == 0)
    log().error(where() + ": event \"" + ev.operation + "\" at " + at + " s of clip \"" + clipName +
                "\": no behaviour on the object has that operation");
  else
    log().error(where() + ": event \"" + ev.operation + "\" at " + at + " s of clip \"" + clipName +
                "\": " + failure);
}

}  // namespace cl
