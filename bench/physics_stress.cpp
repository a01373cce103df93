// Physics stress scene: N falling bodies, R downward rays and A kinematic agents that steer
// by ray around 100 pillars, on one 400 x 400 slab, stepped once per frame at 0.02 s and
// built only from engine objects, components and queries. Prints one line per run:
//   frames= wall_s= frames_per_s= hits= obj_hits= rays_s= agents_s= step_s=
// Usage: bench_physics_stress [N R A F]   (no arguments: the two standard runs)
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

namespace {

// 32-bit linear congruential generator of the stress scene, starting at 12345.
struct Lcg {
  // Each generator starts from the same seed, so two runs with equal arguments see the same
  // sequence.
  uint32_t s = 12345;
  // Unsigned arithmetic wraps modulo 2^32, and dividing by 2^32 keeps the result at or above 0 and
  // below 1. The first call leaves s at 87628868, which gives about 0.0204.
  double u() {
    s = 1664525u * s + 1013904223u;
    return double(s) / 4294967296.0;
  }
  // Stretches u() over -100 to 100, so the first draw of 0.0204 becomes about -95.92.
  float coord() { return float(-100.0 + 200.0 * u()); }
};

void material(eng::Collider& c) {
  c.setFriction(1);
  c.setBounciness(0);
}

eng::Rigidbody& body(eng::GameObject& g, float mass) {
  auto* rb = g.addComponent<eng::Rigidbody>();
  rb->setMass(mass);
  rb->setLinearDamping(0.1f);
  rb->setAngularDamping(0.1f);
  rb->setCanSleep(false);
  return *rb;
}

struct Agent {
  // Not owned: the object belongs to the World in run(), which is declared before the agent list
  // and so outlives it.
  eng::GameObject* go;
  float phase;
  // Kept between frames so that an agent standing exactly on its target still has a heading.
  eng::Vec3 dir{1, 0, 0};
};

void run(int n, int r, int a, int frames) {
  eng::World world(12345);
  // The agents' clock and step length below repeat this 0.02 as literals, so all three must change
  // together.
  world.setFrameTime(0.02f);
  eng::Physics& physics = eng::Physics::of(world);
  physics.setGravity({0, -9.8f, 0});
  Lcg rng;

  eng::GameObject& ground = world.create("Ground");
  // Half the one-unit thickness, which puts the top face at y = 0. Pillars are 4 high and centred
  // at y = 2, so they stand on it.
  ground.transform().setPosition({0, -0.5f, 0});
  auto* groundBox = ground.addComponent<eng::BoxCollider>();
  groundBox->setSize({400, 1, 400});
  material(*groundBox);

  for (int i = 0; i < 100; ++i) {
    // Separate declarators fix the order of the draws, x before z. As two arguments of one call
    // their order would be unspecified.
    float x = rng.coord(), z = rng.coord();
    eng::GameObject& g = world.create("Pillar");
    g.transform().setPosition({x, 2, z});
    auto* b = g.addComponent<eng::BoxCollider>();
    b->setSize({2, 4, 2});
    material(*b);
  }

  // Each body takes three draws from the shared generator, so changing n also moves the agents and
  // rays that are placed later.
  for (int i = 0; i < n; ++i) {
    float x = rng.coord();
    float y = float(5.0 + 45.0 * rng.u());
    float z = rng.coord();
    eng::GameObject& g = world.create("Body");
    g.transform().setPosition({x, y, z});
    if (i % 2 == 0) {
      auto* s = g.addComponent<eng::SphereCollider>();
      s->setRadius(0.5f);
      material(*s);
    } else {
      auto* b = g.addComponent<eng::BoxCollider>();
      b->setSize({1, 1, 1});
      material(*b);
    }
    body(g, 1);
  }

  std::vector<Agent> agents;
  for (int i = 0; i < a; ++i) {
    float x = rng.coord(), z = rng.coord();
    eng::GameObject& g = world.create("Agent");
    g.transform().setPosition({x, 0.6f, z});
    auto* s = g.addComponent<eng::SphereCollider>();
    s->setRadius(0.5f);
    material(*s);
    body(g, 1).setIsKinematic(true);
    // Phases are spread evenly round the circle: with a = 100, agent 25 gets a quarter turn, about
    // 1.571. With a = 0 the loop body, and so the division, is not reached.
    agents.push_back({&g, float(2.0 * M_PI * i / a)});
  }

  long hits = 0, objHits = 0;
  double raysS = 0, agentsS = 0, stepS = 0;
  eng::RaycastHit hit;
  using Clock = std::chrono::steady_clock;
  auto seconds = [](Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); };
  auto begin = Clock::now();
  for (int k = 0; k < frames; ++k) {
    auto t0 = Clock::now();
    for (int i = 0; i < r; ++i) {
      float x = rng.coord(), z = rng.coord();
      // The line ends at y = -1, below the slab's top, so a ray that misses everything else can
      // still meet the ground.
      if (physics.linecast({x, 60, z}, {x, -1, z}, hit)) {
        ++hits;
        if (hit.collider != groundBox) ++objHits;
      }
    }
    auto t1 = Clock::now();
    float t = 0.02f * float(k);
    for (Agent& ag : agents) {
      eng::Transform& tr = ag.go->transform();
      eng::Vec3 p = tr.position();
      // The target circles at radius 60 and 0.05 radians per second, about 3 units per second,
      // while an agent moves at 6 and can catch up.
      eng::Vec3 target(60 * std::cos(ag.phase + 0.05f * t), p.y, 60 * std::sin(ag.phase + 0.05f * t));
      eng::Vec3 d = target - p;
      d.y = 0;
      float len = std::sqrt(d.x * d.x + d.z * d.z);
      // Guards the division when the agent is on its target.
      ag.dir = len > 1e-6f ? d / len : ag.dir;
      // The ray starts inside the agent's own sphere, which queries never report.
      if (physics.raycast(p, ag.dir, 1.5f)) ag.dir = eng::Vec3(ag.dir.z, 0, -ag.dir.x);
      // A blocked agent has just been turned a quarter turn in the plane, (1, 0, 0) becoming (0,
      // 0, -1). It moves 0.12 units either way.
      tr.setPosition(p + ag.dir * (6.f * 0.02f));
    }
    auto t2 = Clock::now();
    world.step();
    auto t3 = Clock::now();
    raysS += seconds(t0, t1);
    agentsS += seconds(t1, t2);
    stepS += seconds(t2, t3);
  }
  // Read before printing, so output is not counted.
  double wall = seconds(begin, Clock::now());
  std::printf("N=%d R=%d A=%d\n", n, r, a);
  std::printf("frames=%d wall_s=%.3f frames_per_s=%.1f hits=%ld obj_hits=%ld rays_s=%.2f agents_s=%.2f step_s=%.4f\n",
              frames, wall, frames / wall, hits, objHits, raysS, agentsS, stepS);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 5) {
    run(std::atoi(argv[1]), std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]));
    return 0;
  }
  // Any other argument count runs nothing and exits with 2.
  if (argc != 1) {
    std::fprintf(stderr, "usage: %s [N R A F]\n", argv[0]);
    return 2;
  }
  run(1000, 500, 100, 600);
  run(4000, 2000, 400, 600);
  return 0;
}
