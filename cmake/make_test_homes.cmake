# Makes a fresh private home for every test: cmake -DROOT=folder -DNAMES=a,b,c -P make_test_homes.cmake
file(REMOVE_RECURSE ${ROOT})
string(REPLACE "," ";" names "${NAMES}")
foreach(name IN LISTS names)
    set(home ${ROOT}/${name})
    file(MAKE_DIRECTORY ${home}/share ${home}/config ${home}/cache ${home}/run ${home}/tmp)
    file(CHMOD ${home}/run DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
endforeach()
