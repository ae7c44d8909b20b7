// Date-times, and the time reference system that relates them to time ticks.
#include "series.h"

namespace velbrin {
namespace {

// A zone whose `utcoffset` gives None counts as naive too, as it does in Python's own datetime
// arithmetic. Such a moment is labelled as UTC and its clock reading stays: 12:00 becomes 12:00
// UTC.
Object utc_if_naive(const Object& moment) {
    const Object zone = moment.attr("tzinfo");
    const bool naive = zone.is_none() || zone.call("utcoffset", moment).is_none();
    return naive ? moment.call("replace", kw("tzinfo", global("datetime.timezone.utc"))) : moment;
}

// Truncated toward zero, in integers: through floating point, 1001 ms would come out as 1000.
Object whole_milliseconds(const Object& span) {
    // Python keeps a negative span as negative days plus positive rest, so the parts must be
    // summed before the sign is known: -1.5 ms is -1 day, 86399 s and 998500 µs, which add up to
    // -1500 µs.
    const Object microseconds =
        span.attr("microseconds") + (span.attr("seconds") + span.attr("days") * 24 * 3600) * 1'000'000;
    // Dividing the magnitude and restoring the sign afterwards gives -1 for -1500 µs, where a
    // floor division of the negative number would give -2.
    const Object magnitude = global("int")(global("divmod")(abs(microseconds), 1000)[0]);
    return microseconds < 0 ? -magnitude : magnitude;
}

Object with_trs(Object self, Object granularity, Object start_time) {
    const Object tsc = self.attr("_tsc");
    const Object duration = tsc.call("packages.java.time.Duration.ofMillis", whole_milliseconds(granularity));
    // Done before either reference system is built, so that the engine's and Python's start from
    // the same aware moment.
    start_time = utc_if_naive(start_time);
    const Object j_trs = engine(self, "core.utils.TRS.of")(duration, to_zoned_date_time(self, start_time));
    const Object trs = import_from("velbrin.deps.kestrix.data_structures.observations.TRS", "TRS")(
        tsc, granularity, start_time, j_trs);
    return global("Quillon")(tsc, peer(self).call("withTRS", j_trs), trs);
}

}  // namespace

Object to_zoned_date_time(const Object& self, const Object& moment) {
    // The text must fit the pattern below: `%f` writes six digits for `SSSSSS`, and `%z` writes an
    // offset such as `+0000`, without a colon, which the optional `[X]` reads.
    const Object text = str(utc_if_naive(moment).call("strftime", "%Y-%m-%dT%H:%M:%S.%f%z"));
    const Object time = self.attr("_tsc.packages.java.time");
    return time.call("ZonedDateTime.parse", text,
                     time.call("format.DateTimeFormatter.ofPattern", "yyyy-MM-dd'T'HH:mm:ss.SSSSSS[XXX][X]"));
}

void define_time_reference(Class& cls) {
    const Object datetime = global("datetime");
    // The two defaults are made once and shared by the calls that omit them, which is harmless
    // because Python's timedelta and datetime are immutable.
    const Object millisecond = datetime.call("timedelta", kw("milliseconds", 1));
    const Object epoch = datetime.call("datetime", 1970, 1, 1, kw("tzinfo", datetime.attr("timezone.utc")));

    cls.stored_property("trs", "_trs", help::trs);
    cls.def({
        .name = "with_trs",
        .parameters = {{"granularity", millisecond}, {"start_time", epoch}},
        .doc = help::with_trs,
        .body = with_trs,
    });
}

}  // namespace velbrin
