#!/bin/sh
# Turns the program's --help into a manual page (roff, section 6): "Heading:" lines become
# sections, "  term  text" rows become tagged paragraphs (deeper-indented lines continue them),
# other indented lines are examples kept as written, and the rest is running text.
# Usage: usage-to-man.sh PROGRAM VERSION OUT
set -eu
program=$1 version=$2 out=$3
usage=$("$program" --help)
printf '%s\n' "$usage" | awk -v version="$version" '
function esc(s) {
  gsub(/\\/, "\\e", s); gsub(/-/, "\\-", s)
  if (s ~ /^[.\047]/) s = "\\&" s
  return s
}
# An option in bold and its value in italics; any other term (keys, buttons) in bold.
function term(t,   i, n, w, r) {
  if (t !~ /^\[?-/) return "\\fB" esc(t) "\\fR"
  n = split(t, w, " "); r = ""
  for (i = 1; i <= n; i++) r = r (i > 1 ? " " : "") (w[i] ~ /^\[?-/ ? "\\fB" esc(w[i]) "\\fR" : "\\fI" esc(w[i]) "\\fR")
  return r
}
function endexample() { if (inex) { print ".fi"; print ".RE"; inex = 0 } }
BEGIN {
  print ".TH TESSARO 6 \"\" \"Tessaro " version "\" \"Games\""
  print ".SH NAME"
  print "tessaro \\- portrait vertical\\-scrolling air\\-combat shoot\\-\\(aqem\\-up"
}
NR == 1 && sub(/^Usage: /, "") {
  print ".SH SYNOPSIS"
  n = split($0, w, " "); line = "\\fB" esc(w[1]) "\\fR"
  for (i = 2; i <= n; i++) line = line " " esc(w[i])
  print line
  print ".SH DESCRIPTION"
  next
}
/^$/ { endexample(); para = 1; next }
/^[^ ].*:$/ {
  endexample()
  h = toupper(substr($0, 1, length($0) - 1))
  print ".SH \"" esc(h) "\""
  para = intp = 0; next
}
/^[^ ]/ { endexample(); if (para || intp) print ".PP"; para = intp = 0; print esc($0); next }
{
  match($0, /^ */); indent = RLENGTH; text = substr($0, indent + 1)
  if (indent > 20 && intp) { print esc(text); next }
  if (match(text, /[^ ]  +[^ ]/)) {
    endexample()
    t = substr(text, 1, RSTART); d = substr(text, RSTART + 1); sub(/^ +/, "", d)
    print ".TP"; print term(t); print esc(d)
    intp = 1; para = 0; next
  }
  if (!inex) { if (intp) print ".PP"; print ".RS"; print ".nf"; inex = 1 }
  intp = 0; para = 0
  print esc(text)
}
END { endexample() }
' >"$out.tmp"
mv "$out.tmp" "$out"
