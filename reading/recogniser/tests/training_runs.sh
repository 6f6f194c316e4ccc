#!/bin/sh
# Draws a small sample of faces, trains a model on it and reads the sample
# back with that model: the scripts that make the committed model still work.
set -eu
python=$1 train=$2 trainer=$3 work=$4
rm -rf "$work"
mkdir -p "$work"
"$python" "$train/render_stones.py" "$work/faces" 256 --jobs 1 --seed 3 --labels 7,42,305,blank,A,96
"$trainer" --out "$work/model.yml.gz" --hidden 24 --iterations 60 "$work/faces"
"$trainer" --measure "$work/model.yml.gz" --least 0.8 "$work/faces"
