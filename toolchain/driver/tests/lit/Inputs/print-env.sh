#!/bin/sh
# A shell that reads $ENV as an interactive one does, then shows what the script set.
. "$ENV"
echo "cwd=$(pwd)"
env | grep '^J5' | sort
