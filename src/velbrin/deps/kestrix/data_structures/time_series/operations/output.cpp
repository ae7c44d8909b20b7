// A series as text, as a data frame, or through a user's writer.
#include "series.h"

namespace velbrin {
namespace {

// Gives a series out as printed lines, as a data frame, as its string form or through a writer
// object. Printing goes through the Python method materialize and renders the observations one by
// one, while the data frame is built from JSON that the engine makes of the whole series. write
// and print accept both bounds or neither, and check this before they touch the engine. write
// itself just hands the engine's writer to QuillonWriter.
Object write(Object self, Object start, Object end, Object inclusive) {
    if (start.is_none() != end.is_none()) {
        raise("ValueError", "start and end must be either both be specified or neither be specified");
    }
    const Object cls = global("QuillonWriter");
    const Object tsc = self.attr("_tsc"), j_write = peer(self).attr("write");
    inclusive = python_scalar(inclusive);
    return cls(tsc, start.is_none() ? j_write(inclusive)
                                    : j_write(python_scalar(start), python_scalar(end), inclusive));
}

// Every line is read and rendered before the first is written, so a failure writes nothing. Reading and
// rendering fail as evaluating does, with `TSErrorWithMessage`: a text that holds half of a surrogate pair,
// say, has no Python form.
void print(Object self, Object start, Object end, Object inclusive, Object human_readable) {
    if (start.is_none() != end.is_none())
        raise("ValueError", "start and end must both either be set or be None");
    const Object observations = start.is_none() ? self.call("materialize", kw("inclusive", inclusive))
                                                : self.call("materialize", start, end, inclusive);
    // Fetched once, after the evaluation, and shared by all lines.
    const Object j_trs = peer(self).call("getTRS");
    const Object lines = list();
    for (const Object& observation : observations) {
        // The readable form needs the time reference system to turn ticks into date-times; the
        // plain form is the observation's own str.
        lines.call("append", human_readable ? observation.call("_to_human_readable_str", j_trs)
                                            : global("str")(observation));
    }
    for (const Object& line : lines) global("print")(line);
}

Object to_data_frame(Object self, Object inclusive, Object kwargs) {
    const Object json = telling_out_of_memory([&] {
        return engine(self, "core.utils.PythonConnector.saveQuillonAsJsonString")(peer(self), inclusive);
    });
    const Object records = telling_out_of_memory([&] { return python_text(json); });
    // Without this check the update below would let the caller's orient replace "records", the
    // layout that the JSON is read in. The message is worded like Python's own for a repeated
    // argument.
    if (contains(kwargs, "orient"))
        raise("TypeError", "read_json() got multiple values for keyword argument 'orient'");
    const Object keywords = dict({{"orient", "records"}});
    keywords.call("update", kwargs);
    // read_json gets a file-like object, because a bare string may be taken for a path.
    const Object stream[] = {import_from("io", "StringIO")(records)};
    return import_module("pandas").attr("read_json").apply(stream, keywords);
}

// Serves both str() and repr(), so merely showing a series at the prompt runs this. A failure is
// reported under the same label as one in materialize.
Object text(Object self) {
    return guarded("collecting data", [&] { return python_text(peer(self).call("toString")); });
}

}  // namespace

void define_output(Class& cls) {
    cls.def({
        .name = "write",
        .parameters = {{"start", {}}, {"end", {}}, {"inclusive", false}},
        .doc = help::write,
        .body = write,
    });
    cls.def({
        .name = "print",
        .parameters = {{"start", {}}, {"end", {}}, {"inclusive", false}, {"human_readable", true}},
        .doc = help::print,
        .body = print,
    });
    cls.def(
        {.name = "to_df",
         .parameters = {{"inclusive", false}, "**kwargs"},
         .doc = help::to_df,
         .body = to_data_frame});
    cls.def({.name = "__str__", .body = text});
    cls.def({.name = "__repr__", .body = text});
}

}  // namespace velbrin
