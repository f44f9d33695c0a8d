# How the build machine runs a program of the build, for man pages and
# tests: the program itself, or in a cross build a script beside it that runs
# it through the target's emulator (qemu-user, Wine); the kernel's binfmt
# registration is not relied on.
# zetv4_program_runner(TARGET OUT_VAR): OUT_VAR is the program or the script.
function(zetv4_program_runner target out_var)
  if(CMAKE_CROSSCOMPILING AND CMAKE_CROSSCOMPILING_EMULATOR)
    list(JOIN CMAKE_CROSSCOMPILING_EMULATOR " " emulator)
    set(runner ${CMAKE_CURRENT_BINARY_DIR}/${target}-run)
    file(GENERATE OUTPUT ${runner}
      CONTENT "#!/bin/sh\nexec ${emulator} \"$<TARGET_FILE:${target}>\" \"$@\"\n"
      FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  else()
    set(runner $<TARGET_FILE:${target}>)
  endif()
  set(${out_var} ${runner} PARENT_SCOPE)
endfunction()
