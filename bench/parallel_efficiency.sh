#!/bin/sh
# The parallel efficiency of the group iterations measured against the
# machine itself, in one run:
#   - what the machine can give: the throughput of N independent
#     single-thread copies of the lateral-pile benchmark run at once, over
#     the throughput of one copy alone (N at most, less where cores are
#     shared or busy);
#   - the speed-up of a Newton iteration of the 2-D and the 3-D group
#     benchmarks (2000 piles) at N threads over 1 thread, and that of the
#     whole run of the user's job (quorl_user_job_bench, 400 piles with the
#     axial force distribution);
#   - what the machine gives the user's job itself: the throughput of N
#     single-thread copies of the job at once over that of one alone;
#   - each speed-up as a fraction of the machine's ratio, and the job's
#     also as a fraction of the ratio for the job, round by round (the
#     job at 1 thread, at N threads and its N copies, one after the other)
#     and as the median of the rounds.
#
#   bench/parallel_efficiency.sh [BUILD_DIR [N [REPS [CPU]]]]
#
# BUILD_DIR is a Release build with the benchmarks (default build-release),
# N the thread count (default 8; any count, the benchmarks are run at N
# through QUORL_BENCH_THREADS), REPS the repetitions of every figure
# (default 3), CPU the processor of the single-thread figures (default the
# fastest of those this script may run on, by a short run of the
# lateral-pile benchmark on each).  The figures of a busy machine move
# from run to run: the script measures all of them within one run, one
# after the other, and takes the best (the least time) of the REPS
# repetitions of each, the figure least disturbed by the other work of the
# machine.  The processors of a virtual machine need not be equally fast
# (a processor whose host core is shared runs a single thread up to half
# as fast again): the single-thread figures, one copy of the lateral-pile
# benchmark and the group iterations at 1 thread, all run on the one
# processor CPU, so that each ratio compares the machine, or the threads,
# with the same single processor, by default the one least slowed by
# other work.
set -eu

build=${1:-build-release}
n=${2:-8}
reps=${3:-3}
cpu=${4:-}
bench=$build/bench
for b in quorl_lateral_pile_bench quorl_group2d_bench quorl_group3d_bench quorl_user_job_bench; do
  if [ ! -x "$bench/$b" ]; then
    echo "parallel_efficiency: $bench/$b not found (build the benchmarks in a Release build first)" >&2
    exit 2
  fi
done

case $n in
  '' | *[!0-9]* | 0) echo "parallel_efficiency: the thread count must be a whole number of at least 1, not '$n'" >&2; exit 2 ;;
esac

# The benchmarks run at 1, 2, 4 and 8 threads and at the counts of
# QUORL_BENCH_THREADS: N among them, whatever it is.
QUORL_BENCH_THREADS=$n
export QUORL_BENCH_THREADS

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT INT TERM
# The benchmarks leave the folders of their jobs, some 50 MB each, in
# TMPDIR: here they go with the script's own files.
TMPDIR=$tmp
export TMPDIR

# The least real time per closure (us) of the repetitions of the
# lateral-pile benchmark, from its CSV output in file $1 (the rows of the
# repetitions, not their aggregates).
closure_us() {
  awk -F, '$1 ~ /^"BM_LateralPileSandClosure"$/ { if (best == "" || $3 + 0 < best + 0) best = $3 } END { print best }' "$1"
}

# The least real time (ms) of the repetitions of a Newton iteration at $2
# threads, from the CSV output in file $1.
iteration_ms() {
  awk -F, -v t="$2" '$1 ~ "^\"BM_NewtonIteration/" t "/.*real_time\"$" {
    if (best == "" || $3 + 0 < best + 0) best = $3
  } END { print best }' "$1"
}

# Stops the script when figure $2 (what it is: $1) was not measured: a
# benchmark that did not run, or a count it does not take.
measured() {
  if [ -z "$2" ]; then
    echo "parallel_efficiency: no figure for $1 (the benchmark did not run it)" >&2
    exit 3
  fi
}

# $1 the CSV file; the rest, if any, the command that runs the benchmark
# (taskset for the single-thread figure).
lateral() {
  out=$1
  shift
  "$@" "$bench/quorl_lateral_pile_bench" --benchmark_filter='BM_LateralPileSandClosure$' --benchmark_min_time=2 \
    --benchmark_repetitions="$reps" --benchmark_format=csv >"$out" 2>/dev/null
}

# The processors this script may run on, one number a line.
processors() {
  taskset -cp $$ | sed 's/.*: *//' | tr ',' '\n' | awk -F- '{ last = NF > 1 ? $2 : $1; for (c = $1; c <= last; ++c) print c }'
}

# The fastest processor: the least time per closure of a short run on each.
if [ -z "$cpu" ]; then
  best=""
  for c in $(processors); do
    taskset -c "$c" "$bench/quorl_lateral_pile_bench" --benchmark_filter='BM_LateralPileSandClosure$' \
      --benchmark_min_time=0.3 --benchmark_format=csv >"$tmp/probe.csv" 2>/dev/null
    t=$(closure_us "$tmp/probe.csv")
    if [ -z "$best" ] || awk -v t="$t" -v b="$best" 'BEGIN { exit !(t < b) }'; then
      best=$t
      cpu=$c
    fi
  done
fi

# One copy alone on the processor of the single-thread figures, then N at
# once wherever the system runs them.
lateral "$tmp/one.csv" taskset -c "$cpu"
i=1
while [ "$i" -le "$n" ]; do
  lateral "$tmp/copy$i.csv" &
  i=$((i + 1))
done
wait
one=$(closure_us "$tmp/one.csv")
measured "the lateral-pile benchmark alone" "$one"
sum=0
i=1
while [ "$i" -le "$n" ]; do
  t=$(closure_us "$tmp/copy$i.csv")
  measured "copy $i of the lateral-pile benchmark" "$t"
  sum=$(awk -v s="$sum" -v t="$t" 'BEGIN { print s + 1 / t }')
  i=$((i + 1))
done
machine=$(awk -v s="$sum" -v one="$one" 'BEGIN { printf "%.2f", s * one }')

group() {
  taskset -c "$cpu" "$bench/quorl_group${1}d_bench" --benchmark_filter="BM_NewtonIteration/1/" \
    --benchmark_repetitions="$reps" --benchmark_format=csv >"$tmp/g$1-1.csv" 2>/dev/null
  "$bench/quorl_group${1}d_bench" --benchmark_filter="BM_NewtonIteration/$n/" --benchmark_repetitions="$reps" \
    --benchmark_format=csv >"$tmp/g$1-n.csv" 2>/dev/null
  t1=$(iteration_ms "$tmp/g$1-1.csv" 1)
  tn=$(iteration_ms "$tmp/g$1-n.csv" "$n")
  measured "the $1-D group iteration at 1 thread" "$t1"
  measured "the $1-D group iteration at $n threads" "$tn"
  awk -v d="$1" -v t1="$t1" -v tn="$tn" -v m="$machine" -v n="$n" 'BEGIN {
    s = t1 / tn
    printf "%s-D group iteration: %.1f ms at 1 thread, %.1f ms at %d: speed-up %.2f, %.3f of the machine'"'"'s ratio\n", d, t1, tn, n, s, s / m
  }'
}

# The least real time (s) of the runs of the user's job at $2 threads,
# from the CSV output in file $1.
job_s() {
  awk -F, -v t="$2" '$1 ~ "^\"BM_Job/20/" t "/1/.*real_time\"$" { if (best == "" || $3 + 0 < best + 0) best = $3 } END { print best }' "$1"
}

# The least time (s) of the loops over the piles of those runs, the column
# parallel_s of the CSV output in file $1.
loops_s() {
  awk -F, -v t="$2" 'NR == 1 { for (i = 1; i <= NF; ++i) if ($i == "\"parallel_s\"") c = i }
    $1 ~ "^\"BM_Job/20/" t "/1/.*real_time\"$" { if (best == "" || $c + 0 < best + 0) best = $c } END { print best }' "$1"
}

# The mean time (s) of the runs of the user's job at $2 threads, and that
# of their loops over the piles, from the CSV output in file $1.
job_mean_s() {
  awk -F, -v t="$2" 'NR == 1 { for (i = 1; i <= NF; ++i) if ($i == "\"parallel_s\"") c = i }
    $1 ~ "^\"BM_Job/20/" t "/1/.*real_time\"$" { s += $3; l += $c; k += 1 } END { if (k) print s / k, l / k }' "$1"
}

# The processors' time counters of the machine, from /proc/stat: the
# time the hypervisor gave to other guests while this one had work
# (steal), then the time of every state; both 0 where the system has no
# such file.
ticks() {
  awk '$1 == "cpu" { t = 0; for (i = 2; i <= NF; ++i) t += $i; print $9 + 0, t; found = 1 }
    END { if (!found) print 0, 0 }' /proc/stat 2>/dev/null || echo 0 0
}

# The share of the machine's processor time stolen from it between two
# readings of ticks, in per cent.
stolen() {
  awk -v a="$1" -v b="$2" 'BEGIN {
    split(a, x, " "); split(b, y, " ")
    printf "%.0f", (y[2] > x[2] ? 100 * (y[1] - x[1]) / (y[2] - x[2]) : 0)
  }'
}

# The job's figures are taken in rounds.  A round runs the job at 1 thread
# on processor CPU, then N times at N threads, one run after the other,
# then N single-thread copies of it at once, each in a process of its
# own: what the machine gives this job's own work (its memory traffic is
# not that of the lateral-pile benchmark, whose pile stays in the
# caches).  The copies start together and run once, so that every one
# runs beside all the others.  The N runs at N threads do the copies' work
# over about the copies' time, so that a change of the host's speed
# within the round weighs on both alike: their mean time is the round's
# figure at N threads.  The speed of a
# shared host drifts over minutes, by as much as the figures measured:
# the three figures of a round, taken within a minute of each other, give
# its fraction (the speed-up over the ratio of the copies to the run at 1
# thread of the same round), and the median of the rounds' fractions is
# the figure least moved by that drift.  The best figure of each kind over
# all the rounds is given as well.  Each round also gives the share of
# the machine's processor time the hypervisor took for other guests
# during each of its three figures (steal): a share that differs between
# them, or that is large, tells a round whose figures the host has moved.
userjob() {
  r=1
  : >"$tmp/rounds"
  while [ "$r" -le "$reps" ]; do
    k0=$(ticks)
    taskset -c "$cpu" "$bench/quorl_user_job_bench" --benchmark_filter='BM_Job/20/1/1/' \
      --benchmark_format=csv >"$tmp/j-1-$r.csv" 2>/dev/null
    k1=$(ticks)
    "$bench/quorl_user_job_bench" --benchmark_filter="BM_Job/20/$n/1/" --benchmark_repetitions="$n" \
      --benchmark_format=csv >"$tmp/j-n-$r.csv" 2>/dev/null
    k2=$(ticks)
    i=1
    while [ "$i" -le "$n" ]; do
      "$bench/quorl_user_job_bench" --benchmark_filter='BM_Job/20/1/1/' --benchmark_format=csv >"$tmp/jc$r-$i.csv" 2>/dev/null &
      i=$((i + 1))
    done
    wait
    k3=$(ticks)
    jsum=0
    lsum=0
    i=1
    while [ "$i" -le "$n" ]; do
      measured "copy $i of the user's job, round $r" "$(job_s "$tmp/jc$r-$i.csv" 1)"
      jsum=$(awk -v s="$jsum" -v t="$(job_s "$tmp/jc$r-$i.csv" 1)" 'BEGIN { print s + 1 / t }')
      lsum=$(awk -v s="$lsum" -v t="$(loops_s "$tmp/jc$r-$i.csv" 1)" 'BEGIN { print s + 1 / t }')
      i=$((i + 1))
    done
    # round: t1 tn l1 ln (s), the copies' summed throughputs (1/s), the
    # steal of its three figures (%)
    means=$(job_mean_s "$tmp/j-n-$r.csv" "$n")
    measured "the user's job at 1 thread, round $r" "$(job_s "$tmp/j-1-$r.csv" 1)"
    measured "the user's job at $n threads, round $r" "$means"
    echo "$(job_s "$tmp/j-1-$r.csv" 1) ${means% *} $(loops_s "$tmp/j-1-$r.csv" 1)" \
      "${means#* } $jsum $lsum" \
      "$(stolen "$k0" "$k1") $(stolen "$k1" "$k2") $(stolen "$k2" "$k3")" >>"$tmp/rounds"
    r=$((r + 1))
  done
  awk -v m="$machine" -v n="$n" '
    function median(a, k,   i, j, x) {
      for (i = 2; i <= k; ++i) { x = a[i]; for (j = i - 1; j >= 1 && a[j] > x; --j) a[j + 1] = a[j]; a[j + 1] = x }
      return k % 2 ? a[(k + 1) / 2] : (a[k / 2] + a[k / 2 + 1]) / 2
    }
    function least(v, b) { return b == "" || v < b ? v : b }
    function most(v, b) { return b == "" || v > b ? v : b }
    {
      t1 = $1; tn = $2; l1 = $3; ln = $4; mj = $5 * t1; ml = $6 * l1
      fj[NR] = (t1 / tn) / mj; fl[NR] = (l1 / ln) / ml
      printf "user job, round %d: %.2f s at 1 thread, %.2f s at %d (mean of %d runs; loops %.2f s, %.2f s); %d copies %.2f times one (loops %.2f): fraction %.3f (loops %.3f); steal %d %%, %d %%, %d %%\n", NR, t1, tn, n, n, l1, ln, n, mj, ml, fj[NR], fl[NR], $7, $8, $9
      bt1 = least(t1, bt1); btn = least(tn, btn); bl1 = least(l1, bl1); bln = least(ln, bln)
      bj = most($5, bj); bl = most($6, bl)
    }
    END {
      k = NR
      printf "user job, median of the %d rounds: %.3f of what the copies give (its loops over the piles %.3f)\n", k, median(fj, k), median(fl, k)
      mj = bj * bt1; ml = bl * bl1
      printf "machine, for the user job (best figures): %d single-thread copies of it give %.2f times the throughput of one (%.2f for their loops over the piles)\n", n, mj, ml
      s = bt1 / btn
      printf "user job run (best figures): %.2f s at 1 thread, %.2f s at %d: speed-up %.2f, %.3f of the machine'"'"'s ratio, %.3f of that for the job\n", bt1, btn, n, s, s / m, s / mj
      s = bl1 / bln
      printf "  its loops over the piles: %.2f s at 1 thread, %.2f s at %d: speed-up %.2f, %.3f of the machine'"'"'s ratio, %.3f of that for the job\n", bl1, bln, n, s, s / m, s / ml
    }' "$tmp/rounds"
}

echo "machine: $n single-thread copies of the lateral-pile benchmark give $machine times the throughput of one (one alone on processor $cpu: $one us per closure)"
group 2
group 3
userjob
