# mivra-tool render, link and digest, and mivra-server's and mivra's command lines:
# cmake -DTOOL=<mivra-tool> -DSERVER=<mivra-server> -DAPP=<mivra> -DASSETS=<shipped assets>
#       -DWORK=<dir> -P tools.cmake

include("${CMAKE_CURRENT_LIST_DIR}/../support/expect_run.cmake")

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

# render: a screen to a PNG of the stage's size; an unknown class is bad usage. Without a
# catalogue the gallery has nothing to show: the picture is blank and the run fails.
set(ENV{MIVRA_APP_DIR} "${WORK}/no-catalogue")
expect(1 "written: " "${TOOL}" render imageHolder_sym --lang EN --out "${WORK}/blank.png")
set(ENV{MIVRA_APP_DIR} "${ASSETS}")
set(png "${WORK}/gallery.png")
expect(0 "size: 480x800\nwritten: " "${TOOL}" render imageHolder_sym --lang EN --out "${png}")
file(READ "${png}" signature LIMIT 8 HEX)
if(NOT signature STREQUAL "89504e470d0a1a0a")
  message(FATAL_ERROR "render: ${png} is no PNG (starts ${signature})")
endif()
expect(2 "" "${TOOL}" render noSuchSymbol --out "${WORK}/none.png")
if(EXISTS "${WORK}/none.png")
  message(FATAL_ERROR "render: an unknown class still wrote a picture")
endif()

# Every class the tool knows shows something over its backdrop, with the shipped catalogue.
expect(0 "" "${TOOL}" render --list)
string(REPLACE "\n" ";" classes "${last_output}")
foreach(class IN LISTS classes)
  if(NOT class STREQUAL "")
    expect(0 "written: " "${TOOL}" render "${class}" --lang RU --out "${WORK}/class.png")
  endif()
endforeach()

# digest: the catalogue tag's digest form of "abc".
expect(0 "^kAFQmDzST7DWlj99KOF/cg==\n" "${TOOL}" digest abc)

# link: a frame encoded with a key and vector decodes to its record; a wrong vector fails.
set(ENV{MIVRA_LINK_KEY} "0123456789abcdef")
set(ENV{MIVRA_LINK_IV} "fedcba9876543210")
expect(0 "^[A-Za-z0-9+/=]+\n$" "${TOOL}" link encode trace hallo)
file(WRITE "${WORK}/frames.txt" "${last_output}")
expect(0 "\\{\"name\":\"trace\",\"daten\":\"hallo\",\"zip\":\"\"\\}" "${TOOL}" link decode INPUT_FILE "${WORK}/frames.txt")
expect(1 "" "${TOOL}" link decode --iv "0000000000000000" INPUT_FILE "${WORK}/frames.txt")

# mivra-server: help explains itself, an unknown option is bad usage.
expect(0 "usage: mivra-server" "${SERVER}" --help)
expect(2 "" "${SERVER}" --no-such-option)
expect(0 "usage: mivra-server" "${SERVER}" --empty-elements long --help)
expect(2 "" "${SERVER}" --empty-elements none)

# mivra: help explains itself and succeeds, an unknown option is bad usage.
expect(0 "usage: mivra " "${APP}" --help)
expect(2 "" "${APP}" --no-such-option)

# scenario: the first failed expectation ends the run with 1, naming its line and what was
# seen; a line it cannot read with 2; a missing file is bad usage too.
file(WRITE "${WORK}/failing.scenario" "start first remote-fail\nwait 100\nexpect stati eol false\nexpect stati eol true\nexpect stati eol false\n")
expect(1 "line 4: expected stati eol true, saw false\n$" "${TOOL}" scenario "${WORK}/failing.scenario")
file(WRITE "${WORK}/bad.scenario" "start first\nwiat 100\n")
expect(2 "line 2: bad line: unknown word wiat" "${TOOL}" scenario "${WORK}/bad.scenario")
file(WRITE "${WORK}/bad-runs.scenario" "start first\ndevice A runs 4096\n")
expect(2 "line 2: bad line: runs needs a programme number 0 to 4095" "${TOOL}" scenario "${WORK}/bad-runs.scenario")
file(WRITE "${WORK}/bad-runs.scenario" "start first\ndevice A runs 2 paused\n")
expect(2 "line 2: bad line: runs PRNR \\[halted\\]" "${TOOL}" scenario "${WORK}/bad-runs.scenario")
file(WRITE "${WORK}/late-start.scenario" "wait 100\n")
expect(2 "line 1: bad line: start comes first" "${TOOL}" scenario "${WORK}/late-start.scenario")
expect(2 "" "${TOOL}" scenario "${WORK}/no-such.scenario")
file(WRITE "${WORK}/shot.scenario" "start first remote-fail\nwait 3000\nshoot disclaimer\n")
expect(0 "passed 0 expectations" "${TOOL}" scenario "${WORK}/shot.scenario" --shots "${WORK}/shots")
if(NOT EXISTS "${WORK}/shots/disclaimer.png")
  message(FATAL_ERROR "scenario: shoot wrote no picture")
endif()
