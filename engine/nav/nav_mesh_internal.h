// Detour state behind NavMesh, shared by the navigation sources only.
#pragma once

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <cstring>

#include "engine/core/math.h"

namespace eng {
namespace detail {

struct NavMeshImpl {
  dtNavMesh* mesh = nullptr;
  dtNavMeshQuery* query = nullptr;
  dtCrowd* crowd = nullptr;
  dtQueryFilter filter;
  int capacity = 0;
  float maxRadius = 0.5f;
  int polys = 0;

  void freeAll() {
    forgetNearest();
    dtFreeCrowd(crowd);
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(mesh);
    crowd = nullptr;
    query = nullptr;
    mesh = nullptr;
    polys = 0;
  }
  ~NavMeshImpl() { freeAll(); }

  /// The mesh point nearest `p` within the box of half extents `ext`. Chasers ask for the
  /// point of the one target they share, every frame: the last few answers are kept (the
  /// lookup depends on nothing but the mesh and the two vectors, compared bit for bit).
  bool nearest(Vec3 p, Vec3 ext, dtPolyRef& ref, Vec3& out) const {
    ref = 0;
    if (!query) return false;
    for (const NearestAnswer& a : answers_)
      if (a.used && std::memcmp(&a.p, &p, sizeof p) == 0 && std::memcmp(&a.ext, &ext, sizeof ext) == 0) {
        if (!a.found) return false;
        ref = a.ref;
        out = a.at;
        return true;
      }
    float pt[3] = {p.x, p.y, p.z}, e[3] = {ext.x, ext.y, ext.z}, n[3];
    const bool found = !dtStatusFailed(query->findNearestPoly(pt, e, &filter, &ref, n)) && ref;
    NearestAnswer& a = answers_[nextAnswer_];
    nextAnswer_ = (nextAnswer_ + 1) % kAnswers;
    a = {p, ext, found ? ref : 0, found ? Vec3{n[0], n[1], n[2]} : Vec3{0}, found, true};
    if (!found) {
      ref = 0;
      return false;
    }
    out = a.at;
    return true;
  }
  /// Drops the kept answers (the mesh they came from is going).
  void forgetNearest() {
    for (NearestAnswer& a : answers_) a.used = false;
  }

 private:
  struct NearestAnswer {
    Vec3 p{0}, ext{0};
    dtPolyRef ref = 0;
    Vec3 at{0};
    bool found = false, used = false;
  };
  static constexpr int kAnswers = 4;
  mutable NearestAnswer answers_[kAnswers];
  mutable int nextAnswer_ = 0;
};

}  // namespace detail

}  // namespace eng
