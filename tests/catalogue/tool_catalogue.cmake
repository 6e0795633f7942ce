# mivra-tool catalogue check and tag, run on the shipped catalogue and on a copy whose tag
# was spoilt: cmake -DTOOL=<mivra-tool> -DCATALOGUE=<progs.xml> -DWORK=<dir> -P tool_catalogue.cmake

include("${CMAKE_CURRENT_LIST_DIR}/../support/expect_run.cmake")

function(run_tool expected_rc expected_output)
  expect(${expected_rc} "${expected_output}" "${TOOL}" catalogue ${ARGN})
endfunction()

# The shipped catalogue: the right tag and fourteen languages.
run_tool(0 "tag: right [^\n]+\n.*languages: 14 \\(GE EN ZH SK FR PT RO CH HR ES PL NL TR RU\\)" check "${CATALOGUE}")

# A copy with a wrong tag is refused with exit 1; tag writes the right one back.
file(READ "${CATALOGUE}" text)
string(REGEX REPLACE "<tag>[^<]*</tag>" "<tag>AAAAAAAAAAAAAAAAAAAAAA==</tag>" spoilt "${text}")
file(MAKE_DIRECTORY "${WORK}")
set(copy "${WORK}/progs_wrong_tag.xml")
file(WRITE "${copy}" "${spoilt}")
run_tool(1 "tag: wrong \\(found AAAAAAAAAAAAAAAAAAAAAA==, right " check "${copy}")
run_tool(0 "tag: [^ ]+ \\(written\\)" tag "${copy}")
run_tool(0 "tag: right " check "${copy}")
file(READ "${copy}" mended)
if(NOT mended STREQUAL text)
  message(FATAL_ERROR "catalogue tag: the mended copy differs from the shipped catalogue")
endif()
