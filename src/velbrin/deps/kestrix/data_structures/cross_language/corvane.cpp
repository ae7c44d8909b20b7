// The bridge to the Java engine: the virtual machine, the conversion of values, and the adapters through
// which the engine calls Python.
#include "bridge/members.h"

// Fills the module in two steps: first the imported names, then the three classes. The imports
// must come first because the base classes are looked up with `global` while the classes are being
// built.
VELBRIN_MODULE(corvane, module) {
    module.import_from(
        "jpype", {"JImplements", "JOverride", "JObject", "JString", "JArray", "JDouble", "JInt", "JBoolean"});
    module.import_from("velbrin.deps.kestrix.data_structures.cross_language.Gantrel", {"Gantrel"});
    module.import_from("velbrin.deps.kestrix.data_structures.observations.TSBuilder", {"TSBuilder"});
    module.import_from("velbrin.deps.kestrix.data_structures.cross_language.Packages", {"Packages"});
    // Base of JPypeJavaBridge, so it has to be present before that class is constructed below.
    module.import_from("velbrin.deps.kestrix.data_structures.cross_language.java_bridge", {"JavaBridge"});
    module.import_from("velbrin.deps.kestrix.data_structures.observations.Segment", {"Segment"});
    module.import_from("velbrin.deps.kestrix.data_structures.observations.BoundQuillon", {"BoundQuillon"});
    module.import_from("velbrin.deps.kestrix.data_structures.observations.Observation", {"Observation"});
    module.import_from("velbrin.deps.kestrix.data_structures.forecasting.Prediction", {"Prediction"});
    module.import_from("velbrin.deps.kestrix.data_structures.cross_language.values", {"python_text"});
    module.import_from("velbrin.deps.kestrix.data_structures.time_series.Quillon", {"Quillon"});
    module.import_from("velbrin.deps.kestrix.data_structures.cross_language.JavaImplementations",
                       {"JavaImplementations"});

    Class bridge(
        {.name = "JPypeJavaBridge", .bases = {global("JavaBridge")}, .doc = "a JavaBridge using JPype"});
    // The two calls add separate groups of members to the same class, and both run before
    // define_in places it in the module.
    define_lifecycle(bridge);
    define_conversions(bridge);
    bridge.define_in(module);

    // The bridge is already defined at this point although its startJVM names this class and
    // JPypePackages. That works because the method looks both up when it is called, by which time
    // the module is complete.
    Class implementations(
        {.name = "JPypeJavaImplementations", .bases = {global("JavaImplementations")}, .engine = true});
    define_factories(implementations);
    implementations.define_in(module);

    // startJVM creates an instance after each actual start, and the bridge exposes it as
    // `package_root`.
    Class packages({.name = "JPypePackages", .bases = {global("Packages")}});
    define_package_roots(packages);
    packages.define_in(module);
}
