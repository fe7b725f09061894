// Loader of the speed-test texts (being written).
