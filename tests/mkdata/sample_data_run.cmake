# One run of mkdata for the tests, with the list of what it wrote.
#
#   cmake -DMKDATA=program -DOUT=folder -P sample_data_run.cmake
#       empties OUT, runs mkdata into it and lists every file it wrote, with
#       its SHA-256, in OUT.sha256: the tests' shared sample data.
#   cmake -DMKDATA=program -DOUT=folder -DSAME_AS=listing -P sample_data_run.cmake
#       the same into a scratch OUT, then the listing must equal SAME_AS line
#       for line (the same files, byte for byte), and OUT is removed.
#
# The listing is taken right after the run, so the comparison holds even
# when tests have since written into the shared folder (their error logs).
foreach(var MKDATA OUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "sample_data_run.cmake needs -D${var}=...")
  endif()
endforeach()

file(REMOVE_RECURSE "${OUT}")
file(REMOVE "${OUT}.sha256")
execute_process(COMMAND "${MKDATA}" "${OUT}" RESULT_VARIABLE code OUTPUT_QUIET)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "mkdata ${OUT}: exit ${code}")
endif()

file(GLOB_RECURSE written RELATIVE "${OUT}" "${OUT}/*")
list(SORT written)
set(lines "")
foreach(name IN LISTS written)
  file(SHA256 "${OUT}/${name}" sum)
  list(APPEND lines "${sum}  ${name}")
endforeach()
list(LENGTH lines count)

if(NOT DEFINED SAME_AS)
  list(JOIN lines "\n" text)
  file(WRITE "${OUT}.sha256" "${text}\n")
  message(STATUS "mkdata wrote ${count} files into ${OUT}")
  return()
endif()

file(REMOVE_RECURSE "${OUT}")
file(STRINGS "${SAME_AS}" before)
set(only_before ${before})
list(REMOVE_ITEM only_before ${lines})
set(only_now ${lines})
list(REMOVE_ITEM only_now ${before})
if(only_before OR only_now)
  list(JOIN only_before "\n  " a)
  list(JOIN only_now "\n  " b)
  message(FATAL_ERROR "two runs of mkdata differ.\nOnly in the first:\n  ${a}\nOnly in the second:\n  ${b}")
endif()
message(STATUS "a second run of mkdata wrote the same ${count} files")
