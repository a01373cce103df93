/*
 * Keeps each node's pose relative to its parent and works out world values by walking up the
 * parent chain. World setters convert their argument into the parent's space and hand it to the
 * local setters, which raise the node's version. World position and rotation are cached against
 * the sum of versions along the chain and a global epoch that moves on each change of parent, so
 * code that writes a local field directly must raise the version itself.
 */
#include "engine/core/transform.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/reflect.h"

namespace eng {

Mat4 Transform::localToWorldMatrix() const {
  Mat4 local =
      glm::translate(Mat4(1), localPosition_) * glm::mat4_cast(localRotation_) * glm::scale(Mat4(1), localScale_);
  return parent_ ? parent_->localToWorldMatrix() * local : local;
}

uint32_t Transform::hierarchyEpoch_ = 1;

bool Transform::cached(uint32_t part) const {
  // With versions 2 here and 5 in the parent the sum is 7; moving either node makes it 8, and both
  // cached parts are dropped together.
  uint64_t sum = 0;
  for (const Transform* t = this; t; t = t->parent_) sum += t->version_;
  if (cachedEpoch_ != hierarchyEpoch_ || cachedSum_ != sum) {
    cachedEpoch_ = hierarchyEpoch_;
    cachedSum_ = sum;
    cachedParts_ = 0;
  }
  const bool kept = cachedParts_ & part;
  // The part is marked as kept before its value exists, so a caller that gets false must store the
  // value at once.
  cachedParts_ |= part;  // the caller works it out and keeps it now
  return kept;
}

Vec3 Transform::position() const {
  if (!parent_) return localPosition_;
  if (!cached(kCachedPosition)) cachedPosition_ = parent_->transformPoint(localPosition_);
  return cachedPosition_;
}

void Transform::setPosition(Vec3 p) { setLocalPosition(parent_ ? parent_->inverseTransformPoint(p) : p); }

void Transform::setLocalPosition(Vec3 p) {
  localPosition_ = p;
  ++version_;
}

Quat Transform::rotation() const {
  if (!parent_) return localRotation_;
  if (!cached(kCachedRotation)) cachedRotation_ = parent_->rotation() * localRotation_;
  return cachedRotation_;
}

void Transform::setRotation(Quat q) {
  q = glm::normalize(q);
  // World rotation is parent times local, so the parent's inverse goes on the left to get the
  // local part.
  setLocalRotation(parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * q) : q);
}

void Transform::setLocalRotation(Quat q) {
  localRotation_ = glm::normalize(q);
  ++version_;
}

Vec3 Transform::eulerAngles() const { return eng::eulerAngles(rotation()); }
Vec3 Transform::localEulerAngles() const { return eng::eulerAngles(localRotation_); }

void Transform::setLocalScale(Vec3 s) {
  localScale_ = s;
  ++version_;
}

Vec3 Transform::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale_ : localScale_; }

void Transform::rotate(Vec3 e, Space space) {
  Quat q = euler(e);
  // A turn about local axes multiplies on the right of the local rotation; one about world axes
  // multiplies on the left of the world rotation.
  if (space == Space::Self)
    setLocalRotation(localRotation_ * q);
  else
    setRotation(q * rotation());
}

void Transform::rotate(Vec3 axis, float degrees, Space space) {
  if (space == Space::Self)
    setLocalRotation(localRotation_ * angleAxis(degrees, axis));
  else
    setRotation(angleAxis(degrees, axis) * rotation());
}

void Transform::rotateAround(Vec3 point, Vec3 axis, float degrees) {
  Quat q = angleAxis(degrees, axis);
  // The offset from the pivot is turned and the pivot added back: half a turn about y around x = 1
  // takes x = 3 to -1.
  setPosition(point + q * (position() - point));
  setRotation(q * rotation());
}

void Transform::translate(Vec3 v, Space space) {
  // Only the rotation is applied to v, so the object's scale does not change the distance moved.
  if (space == Space::Self)
    setPosition(position() + transformDirection(v));
  else
    setPosition(position() + v);
}

void Transform::lookAt(Vec3 target, Vec3 worldUp) {
  Vec3 d = target - position();
  // Closer than about 1e-6 units there is no usable direction, so the rotation stays as it is.
  if (glm::dot(d, d) < 1e-12f) return;
  setRotation(lookRotation(d, worldUp));
}

Vec3 Transform::transformPoint(Vec3 p) const {
  Vec3 w = localPosition_ + localRotation_ * (localScale_ * p);
  return parent_ ? parent_->transformPoint(w) : w;
}

Vec3 Transform::inverseTransformPoint(Vec3 p) const {
  // Undoes the outermost ancestor first, then this node's translation, rotation and scale, the
  // reverse of transformPoint. An axis with zero scale yields 0 instead of a division by zero.
  Vec3 l = parent_ ? parent_->inverseTransformPoint(p) : p;
  l = glm::inverse(localRotation_) * (l - localPosition_);
  auto safeDiv = [](float a, float b) { return b != 0 ? a / b : 0.f; };
  return {safeDiv(l.x, localScale_.x), safeDiv(l.y, localScale_.y), safeDiv(l.z, localScale_.z)};
}

Vec3 Transform::transformVector(Vec3 v) const {
  Vec3 w = localRotation_ * (localScale_ * v);
  return parent_ ? parent_->transformVector(w) : w;
}

Vec3 Transform::inverseTransformVector(Vec3 v) const {
  Vec3 l = parent_ ? parent_->inverseTransformVector(v) : v;
  l = glm::inverse(localRotation_) * l;
  auto safeDiv = [](float a, float b) { return b != 0 ? a / b : 0.f; };
  return {safeDiv(l.x, localScale_.x), safeDiv(l.y, localScale_.y), safeDiv(l.z, localScale_.z)};
}

const std::vector<Transform*> Transform::kNoChildren;

void Transform::setParent(Transform* p, bool stays) {
  if (p == parent_ || p == this) return;
  if (p && p->isChildOf(*this)) return;  // would make a cycle
  bool wasActive = gameObject().activeInHierarchy();
  // The world pose has to be read while the old parent is still in place.
  Vec3 wp = position();
  Quat wr = rotation();
  Vec3 ws = lossyScale();
  if (parent_) {
    auto& c = parent_->kids();
    c.erase(std::remove(c.begin(), c.end(), this), c.end());
  }
  parent_ = p;
  // The version sum alone could miss this: an old and a new parent both at version 3 give the same
  // sum. It must come before the world setters below, which read poses through the new chain.
  hierarchyChanged();
  if (p) p->kids().push_back(this);
  if (stays) {
    setPosition(wp);
    setRotation(wr);
    Vec3 ps = p ? p->lossyScale() : Vec3(1);
    // A world scale of 4 under a parent scale of 2 gives a local 2; where the parent's scale is 0
    // the world value is kept.
    auto safeDiv = [](float a, float b) { return b != 0 ? a / b : a; };
    localScale_ = {safeDiv(ws.x, ps.x), safeDiv(ws.y, ps.y), safeDiv(ws.z, ps.z)};
  }
  // Covers the direct write to localScale_ and the case where the pose is not kept.
  ++version_;
  // Moving under an inactive parent (or out from under one) switches the branch off or on.
  gameObject().refreshActive();
  gameObject().hierarchyActiveChanged(wasActive);
}

Transform* Transform::find(std::string_view path) const {
  const Transform* cur = this;
  while (!path.empty()) {
    // For "a/b" the first pass matches "a" and leaves "b"; without a slash the part is the whole
    // rest and the loop ends.
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : cur->children())
      if (!c->gameObject().isDestroyed() && c->gameObject().name == part) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    cur = next;
    if (slash == std::string_view::npos) break;
    path = path.substr(slash + 1);
  }
  // An empty path never moves off this node and counts as not found.
  return cur == this ? nullptr : const_cast<Transform*>(cur);
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

bool Transform::isChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &other) return true;
  return false;
}

int Transform::siblingIndex() const {
  if (!parent_) return 0;
  auto& c = parent_->children();
  return int(std::find(c.begin(), c.end(), this) - c.begin());
}

void Transform::setSiblingIndex(int i) {
  if (!parent_) return;
  auto& c = parent_->kids();
  // The index counts places among the other siblings, as this one is taken out first: in A, B, C,
  // moving A to 1 gives B, A, C.
  c.erase(std::remove(c.begin(), c.end(), this), c.end());
  i = std::clamp(i, 0, int(c.size()));
  c.insert(c.begin() + i, this);
}

void Transform::detachChildren() {
  // Works on a copy because setParent removes each child from the list being walked.
  auto copy = children();
  for (Transform* c : copy) c->setParent(nullptr, true);
}

void Transform::describe(Describe<Transform>& d) {
  // Going through the setters raises the version, so values read from JSON also invalidate cached
  // world poses.
  d.property<Vec3>(
       "localPosition", [](const Transform& t) { return t.localPosition(); },
       [](Transform& t, const Vec3& v) { t.setLocalPosition(v); })
      .property<Vec3>(
          "localEulerAngles", [](const Transform& t) { return t.localEulerAngles(); },
          [](Transform& t, const Vec3& v) { t.setLocalEulerAngles(v); })
      .property<Vec3>(
          "localScale", [](const Transform& t) { return t.localScale(); },
          [](Transform& t, const Vec3& v) { t.setLocalScale(v); });
}

ENG_REGISTER(Transform);

}  // namespace eng
