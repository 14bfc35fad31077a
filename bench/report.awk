# Prints the table of the benchmark suite from the lines that scripts/bench
# collects (fields separated by tabs):
#   engine   NAME  TEXT  MB/s
#   process  LABEL TEXT  SECONDS  BYTES  PEAK_KB
#   big      BYTES PEAK_KB  SAME(yes|no)
#   bigdict  BYTES PEAK_KB   (the same with the dictionary stage)
#   window   TEXT  BYTES  MILLISECONDS
#   chat     BYTES MILLISECONDS   (chat translit, the dictionary loaded)
#   responsive BYTES LONGEST_BUSY_MS CONVERSION_MS
#   memory   BYTES COPIES OPEN_MS TRANSLATION_MS
#   threads  CORES SAME(yes|no)   (all cores against one thread)
#   blocked  OPERATION BYTES LONGEST_BUSY_MS   (open, translate, clear ...)
#   peak     OPERATION BYTES COPIES   (the peak memory during each of them)
#   large    BYTES COPIES   (the peak of those operations together)
#   ratio    "one thread"  TIMES   (the one-thread chain against uconv, the
#            median of runs in turn)
#   ratio    "all cores"  TIMES   (all cores against one thread, the same)
# MB are 10^6 bytes of UTF-8 input.

function mb(bytes, seconds) { return bytes / seconds / 1e6 }
function verdict(ok) { return ok ? "PASS" : "FAIL" }

$1 == "engine" { engine[$2, $3] = $4 }
$1 == "process" {
  rate[$2, $3] = mb($5, $4)
  peak[$2, $3] = $6 / 1024
  if (!(($2) in seen)) { seen[$2] = 1; labels[++nlabels] = $2 }
}
$1 == "big" { bigBytes = $2; bigPeak = $3 / 1024; bigSame = $4 }
$1 == "bigdict" { dictBytes = $2; dictPeak = $3 / 1024 }
$1 == "chat" { chatBytes = $2; chatMs = $3 }
$1 == "responsive" { busyBytes = $2; busyMs = $3; busyConversion = $4 }
$1 == "memory" { memoryBytes = $2; memoryCopies = $3 }
$1 == "threads" { cores = $2; threadsSame = $3 }
$1 == "blocked" {
  blockedBytes = $3
  blockedList = blockedList (blockedList == "" ? "" : ", ") $2 " " $4 " ms"
  if (blockedWorst == "" || $4 + 0 > blockedWorst + 0) blockedWorst = $4
}
$1 == "peak" { peakCopies[$2] = $4; peakBytes = $3; peakOps[++npeaks] = $2 }
$1 == "large" { largeBytes = $2; largeCopies = $3 }
$1 == "ratio" && $2 == "one thread" { oneRatio = $3 }
$1 == "ratio" && $2 == "all cores" { coresRatio = $3 }
$1 == "window" {
  windowMs[$2] = $4
  windowBytes[$2] = $3
  if (slowest == "" || $4 > windowMs[slowest]) slowest = $2
}

END {
  ntexts = split("prose translit mixed", texts, " ")
  names["baseline"] = "baseline: decode, one table lookup a character, encode"
  names["transliterate"] = "Transliterate"
  names["chain"] = "whole chain: GuardSh, Transliterate, CorrectSpelling"
  names["correct"] = "CorrectSpelling alone (on the chain's input)"
  split("baseline transliterate chain correct", order, " ")

  print ""
  print "In the process, MB/s (and the share of the baseline):"
  print ""
  print "| stage | prose | translit | mixed |"
  print "|---|---|---|---|"
  minTranslit = minChain = 1e9
  for (k = 1; k <= 4; ++k) {
    line = "| " names[order[k]]
    for (t = 1; t <= ntexts; ++t) {
      value = engine[order[k], texts[t]]
      base = engine["baseline", texts[t]]
      if (order[k] == "baseline") {
        line = line sprintf(" | %.0f", value)
      } else {
        share = value / base
        line = line sprintf(" | %.0f (%.2f)", value, share)
        if (order[k] == "transliterate" && share < minTranslit) minTranslit = share
        if (order[k] == "chain" && share < minChain) minChain = share
      }
    }
    print line " |"
  }

  print ""
  print "Whole processes, best of three runs, the text on standard input:"
  print ""
  print "| process | text | MB/s | peak memory | times uconv | times slower than cat |"
  print "|---|---|---|---|---|---|"
  peer["translit"] = "uconv -x Latin-Russian/BGN"
  peer["prose"] = "uconv -x Russian-Latin/BGN"
  for (t = 1; t <= ntexts; ++t) {
    text = texts[t]
    for (l = 1; l <= nlabels; ++l) {
      label = labels[l]
      if (!((label, text) in rate)) continue
      against = ""
      if ((text in peer) && label ~ /^lirno/)
        against = sprintf("%.1f", rate[label, text] / rate[peer[text], text])
      slower = ""
      if (label !~ /^cat/)
        slower = sprintf("%.1f", rate["cat (copying the file)", text] / rate[label, text])
      printf "| %s | %s | %.1f | %.1f MB | %s | %s |\n", label, text,
             rate[label, text], peak[label, text], against, slower
    }
  }

  print ""
  print "The window, Check Spelling on: from the end of the pause to the output pane showing its last line:"
  print ""
  print "| text | size | time |"
  print "|---|---|---|"
  for (t = 1; t <= ntexts; ++t) {
    if (texts[t] in windowMs)
      printf "| %s | %.2f MB | %.1f ms |\n", texts[t], windowBytes[texts[t]] / 1e6, windowMs[texts[t]]
  }
  if (chatBytes != "")
    printf "| chat translit, the dictionary loaded | %.2f MB | %.1f ms |\n", chatBytes / 1e6, chatMs
  if (busyBytes != "")
    printf "\nWhile %.0f MB convert (in %.0f ms), the longest stretch the window is busy: %.1f ms\n",
           busyBytes / 1e6, busyConversion, busyMs
  if (memoryBytes != "")
    printf "A %.0f MB text opened and translated: %.1f copies of it at the peak\n",
           memoryBytes / 1e6, memoryCopies

  noSpell = rate["lirno-convert --no-spell", "translit"] / rate[peer["translit"], "translit"]
  full = rate["lirno-convert --no-dictionary", "translit"] / rate[peer["translit"], "translit"]
  withDict = rate["lirno-convert", "translit"] / rate[peer["translit"], "translit"]
  print ""
  print "Goals:"
  print ""
  print "| goal | measured | |"
  print "|---|---|---|"
  printf "| Transliterate at least 1/2 of the baseline, on each text | %.2f at the least | %s |\n",
         minTranslit, verdict(minTranslit >= 0.5)
  printf "| the whole chain at least 1/8 of the baseline, on each text | %.2f at the least | %s |\n",
         minChain, verdict(minChain >= 0.125)
  printf "| lirno-convert --no-spell at least 10 times uconv -x Latin-Russian/BGN, translit | %.1f times | %s |\n",
         noSpell, verdict(noSpell >= 10)
  printf "| lirno-convert --no-dictionary at least 5 times uconv -x Latin-Russian/BGN, translit | %.1f times | %s |\n",
         full, verdict(full >= 5)
  printf "| lirno-convert (with the dictionary) at least 3 times uconv -x Latin-Russian/BGN, translit | %.1f times | %s |\n",
         withDict, verdict(withDict >= 3)
  if (cores != "") {
    one = rate["lirno-convert --threads 1 --stage all", "translit42"]
    all = rate["lirno-convert --stage all", "translit42"]
    uconv = rate[peer["translit"], "translit42"]
    wanted = 0.7 * (cores < 8 ? cores : 8)
    # The median ratio of runs in turn where there is one, else the ratio
    # of the best times.
    times = oneRatio != "" ? oneRatio : one / uconv
    printf "| the rule chain on one thread (--threads 1 --stage all) at least 10 times uconv -x Latin-Russian/BGN, 42 MB of translit (the median of 5 runs in turn) | %.1f times (%.1f MB/s) | %s |\n",
           times, one, verdict(times >= 10)
    spread = coresRatio != "" ? coresRatio : all / one
    printf "| on all %d cores at least %.1f times the one-thread speed (0.7 x min(cores, 8)), 42 MB of translit (the median of 5 runs in turn) | %.1f times (%.1f MB/s) | %s |\n",
           cores, wanted, spread, all, verdict(spread >= wanted)
    printf "| all cores write the bytes of one thread, on every text and switch | %s | %s |\n",
           threadsSame == "yes" ? "identical" : "different", verdict(threadsSame == "yes")
  } else {
    print "| the rule chain on one thread at least 10 times uconv; all cores 0.7 x min(cores, 8) times one | not measured | FAIL |"
  }
  printf "| lirno-convert under 64 MB of memory on %.0f MB | %.1f MB | %s |\n",
         bigBytes / 1e6, bigPeak, verdict(bigPeak < 64)
  printf "| its output equals the whole text translated at once | %s | %s |\n",
         bigSame == "yes" ? "identical" : "different", verdict(bigSame == "yes")
  printf "| lirno-convert with the dictionary at most 64 MB of memory on %.0f MB | %.1f MB | %s |\n",
         dictBytes / 1e6, dictPeak, verdict(dictPeak <= 64)
  if (slowest != "") {
    printf "| the window translates 1 MB, pause to last line shown, under 100 ms | %.1f ms (%s) | %s |\n",
           windowMs[slowest], slowest, verdict(windowMs[slowest] < 100)
  } else {
    print "| the window translates 1 MB, pause to last line shown, under 100 ms | not measured | FAIL |"
  }
  printf "| the window shows 1 MB of translit with the dictionary within 150 ms of the pause | %s | %s |\n",
         ("translit" in windowMs) ? sprintf("%.1f ms", windowMs["translit"]) : "not measured",
         verdict(("translit" in windowMs) && windowMs["translit"] < 150)
  printf "| the window shows 1 MB of chat translit with the dictionary within 150 ms | %s | %s |\n",
         chatBytes == "" ? "not measured" : sprintf("%.1f ms", chatMs), verdict(chatBytes != "" && chatMs <= 150)
  printf "| while 10 MB convert, the window is never busy for more than 50 ms | %s | %s |\n",
         busyBytes == "" ? "not measured" : sprintf("%.1f ms", busyMs), verdict(busyBytes != "" && busyMs <= 50)
  printf "| a 50 MB text takes at most 10 copies of its size at the peak | %s | %s |\n",
         memoryBytes == "" ? "not measured" : sprintf("%.1f copies", memoryCopies), verdict(memoryBytes != "" && memoryCopies <= 10)
  printf "| 50 MB opened, translated, cleared, undone and pasted: the window never busy for more than 250 ms | %s | %s |\n",
         blockedBytes == "" ? "not measured" : blockedList, verdict(blockedBytes != "" && blockedWorst <= 250)
  printf "| those operations on 50 MB take at most 8 copies of its size at the peak | %s | %s |\n",
         largeBytes == "" ? "not measured" : sprintf("%.1f copies", largeCopies), verdict(largeBytes != "" && largeCopies <= 8)
  for (i = 1; i <= npeaks; ++i) {
    op = peakOps[i]
    printf "| %s of %.0f MB: at most 8 copies of its size at the peak | %.1f copies | %s |\n",
           toupper(substr(op, 1, 1)) substr(op, 2), peakBytes / 1e6, peakCopies[op], verdict(peakCopies[op] <= 8)
  }
}
