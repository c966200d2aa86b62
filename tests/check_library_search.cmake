# quorl run from a folder that holds files named for the libraries it
# loads starts all the same: the loader does not search the current folder
# (a job's folder) for them.  QUORL is the quorl to run, FOLDER a scratch
# folder.
file(REMOVE_RECURSE "${FOLDER}")
file(MAKE_DIRECTORY "${FOLDER}")
foreach(lib libquorl.so libgomp.so.1 libstdc++.so.6 libm.so.6 libgcc_s.so.1 libc.so.6)
  file(WRITE "${FOLDER}/${lib}" "not a library\n")
endforeach()
execute_process(COMMAND "${QUORL}" --version WORKING_DIRECTORY "${FOLDER}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(REMOVE_RECURSE "${FOLDER}")
if(rc OR NOT out MATCHES "^quorl ")
  message(FATAL_ERROR "quorl run from a folder with files named for its libraries did not start: ${rc} ${out} ${err}")
endif()
