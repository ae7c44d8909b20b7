// Starting and stopping the virtual machine, and the package roots that exist while it runs.
#include "members.h"

namespace velbrin {

void define_lifecycle(Class& bridge) {
    bridge.def({
        .name = "__init__",
        .parameters = {"tsc"},
        .body = [](Object self, Object tsc) {
            // The base initialiser runs first with the context; the bridge's other methods then
            // read that context back as `_tsc`.
            super(self).call("__init__", tsc);
            import_module("jpype.imports");  // Makes Java packages importable.
            self.set_attr("_jpype", import_module("jpype"));
            self.set_attr("_jpype_packages", {});
        },
    });
    bridge.def({
        .name = "startJVM",
        .parameters = {"**kwargs"},
        .body = through_gate([](Object self, Object kwargs) {
            // While the machine is active a repeated start does nothing, so its kwargs are ignored
            // and the package roots stay the same objects.
            if (self.attr("_tsc.is_jvm_active")) return;
            self.attr("_jpype.startJVM").apply({}, kwargs);
            // This must follow the start: constructing JPypePackages imports Java packages, which
            // needs a running machine.
            self.set_attr("_jpype_packages", global("JPypePackages")());
            self.set_attr("_java_apis", global("JPypeJavaImplementations")(self));
        }),
    });
    bridge.def({
        .name = "stopJVM",
        .body = through_gate([](Object self) {
            const Object tsc = self.attr("_tsc");
            // The none test comes first because the next test reads an attribute of the context. A
            // completed stop clears `_tsc`, so a second stop returns here.
            if (tsc.is_none() || !tsc.attr("is_jvm_active")) return;
            self.call("_jpype.shutdownJVM");
            self.set_attr("_tsc", {});
        }),
    });
    // Holds the empty value set by `__init__` until startJVM has run.
    bridge.stored_property("package_root", "_jpype_packages");
}

void define_package_roots(Class& packages) {
    packages.def({
        .name = "__init__",
        .body = [](Object self) {
            self.set_attr("_java", import_module("java"));
            self.set_attr("_time_series", import_from("com.zandor.research", "time_series"));
        },
    });
    packages.stored_property("java", "_java");
    packages.stored_property("time_series", "_time_series");
}

}  // namespace velbrin
