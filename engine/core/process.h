// Process-wide objects: the game state, saved progress, class-wide fields, the engine services'
// state, the object id table, the log and the asset cache. There is one way to have one:
// eng::processObject<T>(). It
//  - creates the object on first use (new T(), so a service may keep a private struct),
//  - registers its reset: resetProcess() (tests, --fresh) puts every object back to its start,
//    in the order they were created,
//  - never destroys it: process objects live until the process ends, so an exit handler (the
//    preferences' exit flush) or an object freed late (a prefab in the asset cache) can always
//    reach another one (the log, the object id table) — there is no destruction order to get
//    wrong,
//  - lists it in the --inspect dump (processObjectsJson) when T names itself.
//
// What T may declare, all optional:
//  - `static constexpr const char* kProcessName = "GameManager";` — its name in the dump; the
//    dump then writes its described fields (T::describe) or calls `Json processDump() const`;
//  - `void processReset()` — what a reset does; without it the object is assigned a fresh T()
//    in place (references to it stay valid). An empty one keeps the object across resets.
// A type with a private constructor befriends eng::ProcessAccess.
#pragma once

#include <functional>

#include "engine/core/reflect.h"

namespace eng {

/// Runs every process object's reset, in the order the objects were created.
void resetProcess();

/// Every named process object as {"GameManager": {...}, "Preferences": {...}, ...}; names of
/// objects not used yet are created for the dump.
Json processObjectsJson();

/// The door a process object with a private constructor opens to processObject.
struct ProcessAccess {
  template <class T>
  static T* make() {
    return new T();
  }
  template <class T>
  static void reset(T& t) {
    if constexpr (requires { t.processReset(); })
      t.processReset();
    else
      t = T();
  }
};

namespace detail {
void addProcessReset(std::function<void()> fn);
void addInspected(const char* name, void (*dump)(Json& out));

template <class T>
T& processObjectInstance();

template <class T>
void dumpProcessObject(Json& out) {
  const T& obj = processObjectInstance<T>();
  if constexpr (requires { obj.processDump(); }) {
    out = obj.processDump();
  } else {
    WriteContext ctx;
    writeFieldsTo(recordType<T>(), &obj, ctx, out);
  }
}

// Lists a named type in the dump before main runs: its initialiser is instantiated with
// processObject<T>, so a name needs no hand-written list anywhere.
template <class T>
struct InspectEntry {
  static inline const bool listed = [] {
    if constexpr (requires { T::kProcessName; }) addInspected(T::kProcessName, &dumpProcessObject<T>);
    return true;
  }();
};

template <class T>
T& processObjectInstance() {
  static T* obj = [] {
    T* o = ProcessAccess::make<T>();
    addProcessReset([o] { ProcessAccess::reset(*o); });
    return o;
  }();
  return *obj;
}
}  // namespace detail

/// The process-wide T: made on first use, reset by resetProcess(), never destroyed.
template <class T>
T& processObject() {
  (void)&detail::InspectEntry<T>::listed;
  return detail::processObjectInstance<T>();
}

}  // namespace eng
