# korvane-pet: the archive packer.
