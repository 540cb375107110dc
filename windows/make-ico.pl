#!/usr/bin/perl
# make-ico.pl OUT.ico IN.png...: a Windows icon holding the given PNG pictures as they
# are (Windows reads PNG entries since Vista). Sizes are read from each PNG's header.
use strict;
use warnings;

my ($out, @pngs) = @ARGV;
die "usage: make-ico.pl OUT.ico IN.png...\n" unless $out && @pngs;
my @images;
for my $file (@pngs) {
    open(my $in, '<:raw', $file) or die "make-ico.pl: $file: $!\n";
    local $/;
    my $data = <$in>;
    close $in;
    die "make-ico.pl: $file is not a PNG\n" unless substr($data, 0, 8) eq "\x89PNG\r\n\x1a\n";
    my ($w, $h) = unpack('NN', substr($data, 16, 8));
    die "make-ico.pl: $file is larger than 256 pixels\n" if $w > 256 || $h > 256;
    push @images, [$w, $h, $data];
}
my $offset = 6 + 16 * @images;
my $head = pack('vvv', 0, 1, scalar @images);
my $body = '';
for my $img (@images) {
    my ($w, $h, $data) = @$img;
    # 0 stands for 256 in the one-byte width and height.
    $head .= pack('CCCCvvVV', $w & 255, $h & 255, 0, 0, 1, 32, length $data, $offset);
    $offset += length $data;
    $body .= $data;
}
open(my $fh, '>:raw', $out) or die "make-ico.pl: $out: $!\n";
print $fh $head, $body;
close $fh or die "make-ico.pl: $out: $!\n";
