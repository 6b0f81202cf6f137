# Data files (TROV.ERR, TROV.COL, TROV.HLP, TROV.ALT, examples) are kept in UTF-8
# in the repository and read by the environment in code page 866 from the folder
# of the programs.
#
# vetlan_data_file(data/NAME) writes ${VETLAN_BIN_DIR}/NAME at build time and
# again whenever the source changes; the build fails on a character that code
# page 866 lacks. Every data file joins the target `data_files`, which tests that
# read the built files depend on. Installing puts a file from examples/ into
# share/vetlan/examples/ and any other into share/vetlan/.

add_custom_target(data_files ALL)

function(vetlan_data_file source)
  get_filename_component(name ${source} NAME)
  set(input ${CMAKE_SOURCE_DIR}/${source})
  set(output ${VETLAN_BIN_DIR}/${name})
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${VETLAN_BIN_DIR}
    COMMAND cp866_convert ${input} ${output}
    DEPENDS cp866_convert ${input}
    COMMENT "Writing ${name} in code page 866"
    VERBATIM)
  add_custom_target(data_${name} DEPENDS ${output})
  add_dependencies(data_files data_${name})
  if(source MATCHES "^examples/")
    install(FILES ${output} DESTINATION share/vetlan/examples)
  else()
    install(FILES ${output} DESTINATION share/vetlan)
  endif()
endfunction()
