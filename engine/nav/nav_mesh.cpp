/*
 * Bakes static collider triangles into a walkable polygon mesh with Recast, loads it into Detour,
 * and answers point and path queries on it. The same mesh carries a Detour crowd: each frame agent
 * settings and outside moves go in, the crowd steps, and positions come back to the Transforms. An
 * agent's index_ is its slot in the current crowd, or -1 when it has none, so it is reset whenever
 * that crowd is freed. Registered agents stay in agents_ without a mesh and are attached by the
 * next successful bake.
 */
#include "engine/nav/nav_mesh.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_internal.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"

namespace eng {

namespace {
// Caps both the polygons and the corners of a path in findPath(), whose buffers live on the stack.
constexpr int kMaxPathPolys = 512;

// Recast's working sets, freed on every exit path.
struct BuildScratch {
  rcHeightfield* hf = nullptr;
  rcCompactHeightfield* chf = nullptr;
  rcContourSet* cset = nullptr;
  rcPolyMesh* pmesh = nullptr;
  rcPolyMeshDetail* dmesh = nullptr;
  // Recast's free functions accept null, so a bake that stops halfway releases just what it had
  // allocated.
  ~BuildScratch() {
    rcFreeHeightField(hf);
    rcFreeCompactHeightfield(chf);
    rcFreeContourSet(cset);
    rcFreePolyMesh(pmesh);
    rcFreePolyMeshDetail(dmesh);
  }
};
}  // namespace

NavMesh::NavMesh(World& world) : world_(world), impl_(std::make_unique<detail::NavMeshImpl>()) {
  // Detour's filter passes a polygon that shares a flag bit with this mask, so one whose flags are
  // 0 stays closed to searches.
  impl_->filter.setIncludeFlags(0xffff);
  impl_->filter.setExcludeFlags(0);
}

NavMesh::~NavMesh() {
  // Agents can outlive this module, and their destructor calls back through nav_ when it is set;
  // clearing it prevents a call into a dead object.
  for (NavMeshAgent* a : agents_) {
    a->nav_ = nullptr;
    a->index_ = -1;
  }
}

bool NavMesh::isBuilt() const { return impl_->mesh != nullptr; }
int NavMesh::polygonCount() const { return impl_->polys; }

Status NavMesh::build(World& world, uint32_t layerMask, float agentRadius, float agentHeight) {
  return of(world).bake(layerMask, agentRadius, agentHeight);
}

// Works in two halves: everything up to the packed tile data leaves the current mesh untouched, so
// a failure there keeps it in use. From freeAll() on the old mesh is gone, and a failure leaves
// the World with none.
Status NavMesh::bake(uint32_t layerMask, float agentRadius, float agentHeight, float maxClimb, float maxSlope) {
  auto fail = [](const std::string& what) { return Status(Error{"NavMesh.build: " + what}); };
  // Written as a negated comparison so that NaN is refused as well as zero and negative sizes.
  if (!(agentRadius > 0) || !(agentHeight > 0))
    return fail("agent radius and height must be above 0, got " + std::to_string(agentRadius) + " and " +
                std::to_string(agentHeight));

  std::vector<Vec3> verts;
  std::vector<int> idx;
  if (Physics* phys = world_.findModule<Physics>())
    for (Collider* c : phys->colliders()) {
      // Triggers do not block, and a collider on a rigidbody can move away from where it was
      // baked.
      if (c->isTrigger() || c->attachedRigidbody()) continue;
      // The mask keeps the shift within 0..31; shifting a 32-bit value further is undefined.
      if (!(layerMask & (1u << (c->gameObject().layer & 31)))) continue;
      c->collectTriangles(verts, idx);
    }
  if (idx.empty()) return fail("no static colliders on the chosen layers to build from");

  std::vector<float> fv;
  fv.reserve(verts.size() * 3);
  for (Vec3 v : verts) fv.insert(fv.end(), {v.x, v.y, v.z});
  const int nv = int(verts.size()), nt = int(idx.size() / 3);

  rcConfig cfg{};
  rcCalcBounds(fv.data(), nv, cfg.bmin, cfg.bmax);
  float extent = std::max(cfg.bmax[0] - cfg.bmin[0], cfg.bmax[2] - cfg.bmin[2]);
  // Fine cells for accuracy, but no more than 2000 a side so large terrains stay buildable.
  cfg.cs = std::max({0.1f, agentRadius / 2.f, extent / 2000.f});
  // For radius 0.5 in a level 100 m across, cs is max(0.1, 0.25, 0.05) = 0.25 and ch is 0.125.
  cfg.ch = std::max(0.05f, cfg.cs / 2.f);
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  // A level much longer than it is wide (one object placed far off) rounds its narrow side to
  // no cells at all, which the rasterizer would index past: it keeps at least one.
  cfg.width = std::max(cfg.width, 1);
  cfg.height = std::max(cfg.height, 1);
  cfg.walkableSlopeAngle = maxSlope;
  // From here sizes are in cells. Height and radius round up and climb rounds down, so the grid
  // does not admit more than the agent can manage: with ch 0.125 and cs 0.25, height 2 gives 16,
  // climb 0.4 gives 3 (0.375 m) and radius 0.5 gives 2.
  cfg.walkableHeight = int(std::ceil(agentHeight / cfg.ch));
  cfg.walkableClimb = int(std::floor(maxClimb / cfg.ch));
  cfg.walkableRadius = int(std::ceil(agentRadius / cfg.cs));
  cfg.maxEdgeLen = int(12.f / cfg.cs);
  cfg.maxSimplificationError = 1.3f;
  // Areas count cells: at cs 0.25, 64 cells are 4 square metres, and isolated patches below that
  // are dropped.
  cfg.minRegionArea = 8 * 8;
  cfg.mergeRegionArea = 20 * 20;
  cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
  // The two detail settings are in metres, unlike the cell counts above.
  cfg.detailSampleDist = cfg.cs * 6;
  cfg.detailSampleMaxError = cfg.ch;

  rcContext ctx(false);
  BuildScratch s;
  // Marking writes just the walkable triangles, so the rest must already hold 0, Recast's
  // unwalkable area.
  std::vector<unsigned char> areas(size_t(nt), 0);
  s.hf = rcAllocHeightfield();
  if (!s.hf || !rcCreateHeightfield(&ctx, *s.hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
    return fail("out of memory for a " + std::to_string(cfg.width) + " x " + std::to_string(cfg.height) + " grid");
  // The slope test uses the triangle normal, so winding matters: a floor whose triangles face down
  // stays unwalkable.
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, fv.data(), nv, idx.data(), nt, areas.data());
  if (!rcRasterizeTriangles(&ctx, fv.data(), nv, idx.data(), areas.data(), nt, *s.hf, cfg.walkableClimb))
    return fail("could not rasterize the level geometry");
  // This filter can make spans walkable again, such as kerbs within the climb height, so it runs
  // before the two that remove ledges and spots with too little headroom.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *s.hf);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *s.hf);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *s.hf);
  s.chf = rcAllocCompactHeightfield();
  // The order is fixed: erosion pulls the surface back from walls by the agent radius, the
  // distance field measures what remains, and the regions grow from that field.
  if (!s.chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *s.hf, *s.chf) ||
      !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *s.chf) || !rcBuildDistanceField(&ctx, *s.chf) ||
      !rcBuildRegions(&ctx, *s.chf, 0, cfg.minRegionArea, cfg.mergeRegionArea))
    return fail("could not build walkable regions");
  s.cset = rcAllocContourSet();
  if (!s.cset || !rcBuildContours(&ctx, *s.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *s.cset))
    return fail("could not trace region outlines");
  s.pmesh = rcAllocPolyMesh();
  if (!s.pmesh || !rcBuildPolyMesh(&ctx, *s.cset, cfg.maxVertsPerPoly, *s.pmesh))
    return fail("could not build polygons");
  s.dmesh = rcAllocPolyMeshDetail();
  if (!s.dmesh ||
      !rcBuildPolyMeshDetail(&ctx, *s.pmesh, *s.chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *s.dmesh))
    return fail("could not build surface detail");
  if (s.pmesh->npolys == 0) return fail("no walkable surface on the chosen layers for agents of this size");
  // Gives walkable polygons the flag bit that the query filter looks for.
  for (int i = 0; i < s.pmesh->npolys; ++i) s.pmesh->flags[i] = s.pmesh->areas[i] == RC_WALKABLE_AREA ? 1 : 0;

  dtNavMeshCreateParams p{};
  p.verts = s.pmesh->verts;
  p.vertCount = s.pmesh->nverts;
  p.polys = s.pmesh->polys;
  p.polyAreas = s.pmesh->areas;
  p.polyFlags = s.pmesh->flags;
  p.polyCount = s.pmesh->npolys;
  p.nvp = s.pmesh->nvp;
  p.detailMeshes = s.dmesh->meshes;
  p.detailVerts = s.dmesh->verts;
  p.detailVertsCount = s.dmesh->nverts;
  p.detailTris = s.dmesh->tris;
  p.detailTriCount = s.dmesh->ntris;
  // Detour takes the agent's sizes in metres, not the cell counts given to Recast.
  p.walkableHeight = agentHeight;
  p.walkableRadius = agentRadius;
  p.walkableClimb = maxClimb;
  rcVcopy(p.bmin, s.pmesh->bmin);
  rcVcopy(p.bmax, s.pmesh->bmax);
  p.cs = cfg.cs;
  p.ch = cfg.ch;
  p.buildBvTree = true;
  unsigned char* data = nullptr;
  int size = 0;
  if (!dtCreateNavMeshData(&p, &data, &size))
    return fail("the mesh is too large for one tile (" + std::to_string(s.pmesh->nverts) + " vertices)");

  // Old slots mean nothing in the new crowd, and attach() skips an agent whose index is still set.
  for (NavMeshAgent* a : agents_) a->index_ = -1;
  impl_->freeAll();
  auto& m = *impl_;
  m.mesh = dtAllocNavMesh();
  // DT_TILE_FREE_DATA hands the data block to the mesh once init succeeds; on failure it still has
  // to be freed here.
  if (!m.mesh || dtStatusFailed(m.mesh->init(data, size, DT_TILE_FREE_DATA))) {
    dtFree(data);
    m.freeAll();
    return fail("could not load the built mesh");
  }
  m.query = dtAllocNavMeshQuery();
  m.crowd = dtAllocCrowd();
  // Both limits are kept because attach() needs them to make a bigger crowd. 40 agents and radius
  // 0.5 give 80 slots and a limit of 2.
  m.capacity = std::max(64, int(agents_.size()) * 2);
  m.maxRadius = std::max(agentRadius, 1.f) * 2;
  if (!m.query || dtStatusFailed(m.query->init(m.mesh, 4096)) || !m.crowd ||
      !m.crowd->init(m.capacity, m.maxRadius, m.mesh)) {
    m.freeAll();
    return fail("out of memory for path queries");
  }
  m.polys = s.pmesh->npolys;
  for (NavMeshAgent* a : agents_) attach(*a);
  return {};
}

bool NavMesh::samplePosition(Vec3 p, Vec3& out, float range) const {
  dtPolyRef ref;
  Vec3 n;
  if (!impl_->nearest(p, Vec3(range), ref, n)) return false;
  // The search box reaches past the range at its corners: with range 2, a point offset by (2, 0,
  // 2) fits the box but lies 2.83 m away.
  if (glm::length(n - p) > range) return false;
  out = n;
  return true;
}

// Snaps both ends to the mesh, the goal with a wider reach than the start, finds the chain of
// polygons between them, then pulls a straight line through it to get the corners.
std::vector<Vec3> NavMesh::findPath(Vec3 from, Vec3 to) const {
  std::vector<Vec3> out;
  auto& m = *impl_;
  dtPolyRef a, b;
  Vec3 pa, pb;
  if (!m.nearest(from, {2, 4, 2}, a, pa) || !m.nearest(to, {5, 10, 5}, b, pb)) return out;
  dtPolyRef path[kMaxPathPolys];
  int n = 0;
  float sa[3] = {pa.x, pa.y, pa.z}, sb[3] = {pb.x, pb.y, pb.z};
  if (dtStatusFailed(m.query->findPath(a, b, sa, sb, &m.filter, path, &n, kMaxPathPolys)) || n == 0) return out;
  float end[3] = {pb.x, pb.y, pb.z};
  // A goal that is cut off, or a chain longer than the buffer, ends on another polygon. The end
  // moves to that polygon's point closest to the goal so that the corners stay on the mesh.
  if (path[n - 1] != b) m.query->closestPointOnPoly(path[n - 1], sb, end, nullptr);
  float corners[kMaxPathPolys * 3];
  int nc = 0;
  m.query->findStraightPath(sa, end, path, n, corners, nullptr, nullptr, &nc, kMaxPathPolys);
  for (int i = 0; i < nc; ++i) out.push_back({corners[i * 3], corners[i * 3 + 1], corners[i * 3 + 2]});
  return out;
}

// Agents remain registered, which lets a later bake() put them back into a crowd.
void NavMesh::clear() {
  for (NavMeshAgent* a : agents_) a->index_ = -1;
  impl_->freeAll();
}

// Adding an agent twice has no effect. It may come before the mesh exists: attach() then returns
// quietly and bake() attaches it later.
void NavMesh::addAgent(NavMeshAgent& a) {
  if (std::find(agents_.begin(), agents_.end(), &a) != agents_.end()) return;
  agents_.push_back(&a);
  a.nav_ = this;
  attach(a);
}

void NavMesh::removeAgent(NavMeshAgent& a) {
  if (a.index_ >= 0 && impl_->crowd) impl_->crowd->removeAgent(a.index_);
  a.index_ = -1;
  a.nav_ = nullptr;
  agents_.erase(std::remove(agents_.begin(), agents_.end(), &a), agents_.end());
}

namespace {
// Read again each frame by onUpdate(), so changed agent fields take effect while it moves. A
// radius of 0.5 looks for neighbours within 6 m and for path shortcuts within 15 m.
dtCrowdAgentParams paramsOf(const NavMeshAgent& a) {
  dtCrowdAgentParams p{};
  p.radius = a.radius;
  p.height = a.height;
  p.maxAcceleration = a.acceleration;
  p.maxSpeed = a.speed;
  p.collisionQueryRange = a.radius * 12;
  p.pathOptimizationRange = a.radius * 30;
  p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                  DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
  p.separationWeight = 2;
  p.obstacleAvoidanceType = 0;
  return p;
}
}  // namespace

void NavMesh::attach(NavMeshAgent& a) {
  auto& m = *impl_;
  if (!m.crowd || a.index_ >= 0) return;
  dtPolyRef ref;
  Vec3 at;
  // The mesh is searched at the feet; onUpdate() adds baseOffset back when it writes the
  // Transform.
  Vec3 foot = a.transform().position() - Vec3(0, a.baseOffset, 0);
  if (!m.nearest(foot, {2, 4, 2}, ref, at)) {
    logError("NavMeshAgent on '" + a.gameObject().name + "': not close enough to the navigation mesh");
    return;
  }
  dtCrowdAgentParams p = paramsOf(a);
  float pos[3] = {at.x, at.y, at.z};
  int i = m.crowd->addAgent(pos, &p);
  if (i < 0) {
    // The crowd is full: make a bigger one and bring everybody over.
    for (NavMeshAgent* o : agents_) o->index_ = -1;
    dtFreeCrowd(m.crowd);
    m.capacity *= 2;
    m.crowd = dtAllocCrowd();
    if (!m.crowd || !m.crowd->init(m.capacity, m.maxRadius, m.mesh)) {
      logError("NavMesh: out of memory for " + std::to_string(m.capacity) + " agents");
      return;
    }
    // The new agent is already in agents_, so this loop attaches it too. Agents re-enter where
    // their objects stand and request their paths anew.
    for (NavMeshAgent* o : agents_) attach(*o);
    return;
  }
  a.index_ = i;
  // Records where the Transform stands now, so that onUpdate() does not take it for a move made by
  // code.
  a.written_ = a.transform().version();
  a.writtenPosition_ = a.transform().position();
  // Needs index_ to be set, since it returns early for an agent without a slot.
  a.applyTarget();
}

// Runs in three steps: push Transform moves and settings into the crowd, advance it, then copy the
// results back. With no game time passing it does nothing, and a move made meanwhile is still
// noticed later by its version.
void NavMesh::onUpdate() {
  auto& m = *impl_;
  if (!m.crowd) return;
  float dt = world_.time().deltaTime;
  if (dt <= 0) return;
  for (NavMeshAgent* a : agents_) {
    if (a->index_ < 0) continue;
    // A Transform moved by code puts the agent where it now stands; turning it (an enemy
    // facing its target) leaves the agent on its way.
    if (a->transform().version() != a->written_) {
      if (glm::length(a->transform().position() - a->writtenPosition_) > 1e-4f)
        a->warp(a->transform().position());
      else
        a->written_ = a->transform().version();
    }
    // warp() drops the slot and attaches again, which fails when the new place is off the mesh.
    if (a->index_ < 0) continue;
    dtCrowdAgentParams p = paramsOf(*a);
    // An agent asked to hold still (a zero velocity request) gets a zero desired speed and
    // velocity from the crowd, and avoidance sampling around a zero speed can only return
    // zero: the same new velocity the crowd takes without avoidance, for none of the cost.
    const dtCrowdAgent* ag = m.crowd->getAgent(a->index_);
    if (ag->targetState == DT_CROWDAGENT_TARGET_VELOCITY && ag->targetPos[0] == 0 && ag->targetPos[1] == 0 &&
        ag->targetPos[2] == 0)
      p.updateFlags &= ~DT_CROWD_OBSTACLE_AVOIDANCE;
    m.crowd->updateAgentParameters(a->index_, &p);
  }
  m.crowd->update(dt, nullptr);
  for (NavMeshAgent* a : agents_) {
    if (a->index_ < 0) continue;
    dtCrowdAgent* ag = m.crowd->getEditableAgent(a->index_);
    // Left alone, the crowd would brake over several frames at the agent's acceleration; zeroing
    // the velocities ends the glide at once.
    if (a->stopped_ || a->arrived_) {
      dtVset(ag->vel, 0, 0, 0);
      dtVset(ag->nvel, 0, 0, 0);
      dtVset(ag->dvel, 0, 0, 0);
    }
    if (!a->isActiveAndEnabled()) continue;
    Transform& t = a->transform();
    Vec3 pos(ag->npos[0], ag->npos[1] + a->baseOffset, ag->npos[2]);
    t.setPosition(pos);
    Vec3 v(ag->vel[0], 0, ag->vel[2]);
    // Height was dropped from v so the agent turns about the vertical; near standstill the
    // direction is too unsteady to face.
    if (a->updateRotation && glm::length(v) > 0.05f)
      t.setRotation(rotateTowards(t.rotation(), lookRotation(v), a->angularSpeed * dt));
    // Taken after both position and rotation are written, otherwise the next frame would see this
    // frame's own change as an outside one.
    a->written_ = t.version();
    a->writtenPosition_ = pos;
    // A stoppingDistance of 0 skips this test, so the agent walks on to the target point itself.
    // arrived_ then holds it until setDestination() decides afresh.
    if (a->hasDestination_ && !a->stopped_ && !a->arrived_ && a->stoppingDistance > 0 &&
        a->remainingDistance() <= a->stoppingDistance) {
      a->arrived_ = true;
      m.crowd->resetMoveTarget(a->index_);
    }
  }
}

}  // namespace eng
