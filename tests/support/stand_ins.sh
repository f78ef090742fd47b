# shellcheck shell=bash
# Stand-ins for the system's shutdown commands, for every run of the real program: sourced by the
# tests of the real program, the benchmark scripts and .ci/run. The program hands
# "systemctl poweroff || shutdown -h now" to /bin/sh, which finds the commands on the PATH, so a
# folder of stand-ins first on it catches every call.

# Makes the stand-ins in FOLDER; each only appends its name and arguments to LOG, and ends with
# STATUS (0 unless given), as a shutdown that was refused would.
make_stand_ins() {
    local folder=$1 log=$2 status=${3:-0} command
    mkdir -p "$folder"
    for command in shutdown systemctl poweroff halt; do
        printf '#!/bin/sh\necho "%s $*" >> "%s"\nexit %d\n' "$command" "$log" "$status" > "$folder/$command"
        chmod +x "$folder/$command"
    done
}

# Fails unless every shutdown command that /bin/sh would find on the current PATH is a stand-in
# in FOLDER. Called right before each start of the real program.
check_stand_ins() {
    local folder=$1 command found
    for command in shutdown systemctl poweroff halt; do
        found=$(sh -c "command -v $command" || true)
        if [[ "$found" != "$folder/$command" ]]; then
            echo "'$command' resolves to '${found:-nothing}', not the stand-in; not starting the program" >&2
            exit 1
        fi
    done
}
