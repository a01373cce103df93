// Detour state behind NavMesh, shared by the navigation sources only.
#pragma once

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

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
    dtFreeCrowd(crowd);
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(mesh);
    crowd = nullptr;
    query = nullptr;
    mesh = nullptr;
    polys = 0;
  }
  ~NavMeshImpl() { freeAll(); }

  bool nearest(Vec3 p, Vec3 ext, dtPolyRef& ref, Vec3& out) const {
    if (!query) return false;
    float pt[3] = {p.x, p.y, p.z}, e[3] = {ext.x, ext.y, ext.z}, n[3];
    ref = 0;
    if (dtStatusFailed(query->findNearestPoly(pt, e, &filter, &ref, n)) || !ref) return false;
    out = {n[0], n[1], n[2]};
    return true;
  }
};

}  // namespace detail

}  // namespace eng
