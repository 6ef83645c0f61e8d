#!/bin/bash
# What the reference camera costs at 1280x720 and 15 frames a second, with recording, motion detection and one client:
# prints its share of one core and its memory.
#
#   Bench/camera.sh [build directory]      BENCH_SECONDS=20: how long it is watched
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
CAMERA=${1:-$ROOT/build/release}/Apps/Camera/netserver-camera
WATCH=${BENCH_SECONDS:-20}
WORK=$(mktemp -d)
CAMERA_PID=
CLIENT_PID=

end() {
    for pid in $CLIENT_PID $CAMERA_PID; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$WORK"
}
trap end EXIT

# free_port FIRST: a TCP port of 127.0.0.1 that nothing answers on.
free_port() {
    local port=$1
    while (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; do
        port=$((port + 1))
    done
    echo "$port"
}

# ticks: CPU time of the camera so far, in clock ticks. The name in the second field holds no blank.
ticks() {
    awk '{print $14 + $15}' "/proc/$CAMERA_PID/stat"
}

HTTP=$(free_port 19080)
RTSP=$(free_port 19554)
"$CAMERA" --http-port "$HTTP" --rtsp-port "$RTSP" --data-dir "$WORK/data" >"$WORK/out" 2>"$WORK/log" &
CAMERA_PID=$!
for _ in $(seq 200); do
    grep -q '^ready ' "$WORK/out" && break
    kill -0 "$CAMERA_PID" || { cat "$WORK/log" >&2; exit 1; }
    sleep 0.1
done
curl --silent --fail --user admin:admin --output "$WORK/answer" \
    --data-binary '<config><motion><switch>true</switch></motion></config>' "http://127.0.0.1:$HTTP/SetMotionConfig"
ffmpeg -nostdin -v quiet -rtsp_transport tcp -i "rtsp://admin:admin@127.0.0.1:$RTSP/live/ch1/main" -c copy -f null - &
CLIENT_PID=$!
sleep 3
before=$(ticks)
sleep "$WATCH"
after=$(ticks)
kill -0 "$CLIENT_PID" # it has played all the time
awk -v ticks=$((after - before)) -v hz="$(getconf CLK_TCK)" -v seconds="$WATCH" \
    'BEGIN {printf "camera_cores\t%.2f\n", ticks / hz / seconds}'
awk '/VmRSS/ {printf "camera_kb\t%d\n", $2}' "/proc/$CAMERA_PID/status"
