#!/usr/bin/env python3
"""Sets readerprobe's polls against the simulator's log of the same run: for each poll, the
reply the simulator sent for it and how long after the reply's last byte left the simulator
the reader's ReadFile returned it and the event loop had it.

    pollreport.py SIM_LOG PROBE_OUTPUT

Prints one summary line; exit status 0 when every poll got its whole reply."""
import datetime
import json
import statistics
import sys


def wall_us(text):
    t = datetime.datetime.strptime(text, "%Y-%m-%dT%H:%M:%S.%fZ")
    t = t.replace(tzinfo=datetime.timezone.utc)
    return round(t.timestamp() * 1e6)


def main(sim_log, probe_output):
    requests, replies = {}, {}
    for line in open(sim_log, encoding="utf-8"):
        e = json.loads(line)
        if e["event"] == "request":
            requests[e["seq"]] = e
        elif e["event"] == "reply":
            # "time" is when the first byte left, "mono" and "end" the first and last byte on
            # the monotonic clock.
            replies[e["re"]] = wall_us(e["time"]) + round((e["end"] - e["mono"]) * 1e6)
    arrivals = sorted((wall_us(r["time"]), seq) for seq, r in requests.items())

    polls = [json.loads(l) for l in open(probe_output, encoding="utf-8") if l.startswith("{")]
    read_lat, seen_lat, hop, missing = [], [], [], []
    for i, p in enumerate(polls):
        until = p["written"] + 1_000_000
        if i + 1 < len(polls):
            until = min(until, polls[i + 1]["written"])
        mine = [seq for at, seq in arrivals if p["written"] <= at < until]
        if not p["whole"] or len(mine) != 1 or mine[0] not in replies:
            missing.append(p["poll"])
            continue
        end = replies[mine[0]]
        read_lat.append(p["last_read"] - end)
        seen_lat.append(p["seen"] - end)
        hop.append(p["seen"] - p["last_read"])

    def span(xs):
        if not xs:
            return "-"
        xs = sorted(xs)
        p95 = xs[min(len(xs) - 1, int(0.95 * len(xs)))]
        return (f"median {statistics.median(xs) / 1000:.2f} ms, 95% {p95 / 1000:.2f} ms, "
                f"max {xs[-1] / 1000:.2f} ms")

    print(f"{len(polls) - len(missing)} of {len(polls)} polls got their whole reply"
          + (f" (not: {missing})" if missing else ""))
    print(f"  last reply byte -> ReadFile returned: {span(read_lat)}")
    print(f"  last reply byte -> event loop had it: {span(seen_lat)}")
    print(f"  ReadFile returned -> event loop had it: {span(hop)}")
    return 0 if polls and not missing else 1


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:3]))
